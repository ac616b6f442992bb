#pragma once

#include "ShownWatch.h"

#include <QStringListModel>
#include <QWidget>

#include <functional>

class QComboBox;
struct sqlite3;

// What any program like this one stands on: the program's database opened with its key (so that the key is
// derived), a window with one editable combo box shown, and once it shows, the same rows as the receiver box's
// read through SQLCipher's C API into a plain string list model. Nothing of the program's own code.
class BareWindow
{
public:
    BareWindow(const QString& database, std::function<void()> shown, std::function<void()> filled);
    ~BareWindow();
    BareWindow(const BareWindow&) = delete;
    BareWindow& operator=(const BareWindow&) = delete;

    [[nodiscard]] bool opened() const { return m_opened; }
    [[nodiscard]] int rows() const;

private:
    void fill();

    sqlite3* m_db = nullptr;
    bool m_opened = false;
    QWidget m_window;
    QComboBox* m_box = nullptr;
    QStringListModel m_rows;
    ShownWatch m_watch;
};
