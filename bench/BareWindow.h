#pragma once

#include "ShownWatch.h"

#include <QStringListModel>
#include <QWidget>

#include <functional>
#include <thread>

class QComboBox;
struct sqlite3;

// The database opened with its key on a thread of its own, begun before the application object exists, as the
// program begins its own: the key is derived while the application object and the window are made.
class BareConnecting
{
public:
    explicit BareConnecting(const QString& database);
    ~BareConnecting();
    BareConnecting(const BareConnecting&) = delete;
    BareConnecting& operator=(const BareConnecting&) = delete;

    // Waits for the thread: the connection, from now on the caller's to close; null where it could not be opened.
    [[nodiscard]] sqlite3* take();

private:
    std::thread m_thread;
    sqlite3* m_db = nullptr;
    bool m_opened = false;
};

// What any program like this one does before its window shows, with Qt and SQLCipher alone, in the program's order:
// the key derived ahead (BareConnecting), the session bus asked the two questions about a notification service that
// the program asks (half a second at most), the font loaded, a window with one editable combo box built, then the
// connection taken and the window shown. Once it shows, the same rows as the receiver box's are read through
// SQLCipher's C API into a plain string list model. Nothing of the program's own code.
class BareWindow
{
public:
    BareWindow(BareConnecting& connecting, std::function<void()> shown, std::function<void()> filled);
    ~BareWindow();
    BareWindow(const BareWindow&) = delete;
    BareWindow& operator=(const BareWindow&) = delete;

    [[nodiscard]] bool opened() const { return m_opened; }
    [[nodiscard]] int rows() const;

private:
    void askBus();
    // Once the bus has answered, or half a second has passed: takes the connection and shows the window.
    void open();
    void fill();

    BareConnecting& m_connecting;
    sqlite3* m_db = nullptr;
    bool m_opened = false;
    bool m_shown = false;
    int m_questionsOpen = 0;
    QWidget m_window;
    QComboBox* m_box = nullptr;
    QStringListModel m_rows;
    ShownWatch m_watch;
};
