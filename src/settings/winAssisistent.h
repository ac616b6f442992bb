#pragma once

#include "controls/OneWindow.h"

#include <QDialog>

class App;

// The setup assistant: one instance, made on first use.
class winAssisistent : public QDialog, public OneWindow<winAssisistent>
{
    Q_OBJECT
    friend class OneWindow<winAssisistent>;

public:
    ~winAssisistent() override;

    // Shows the assistant modally and returns once it has closed.
    void ShowModal();
    // Shows the assistant without making it modal, or brings it to the front when it is open already.
    void Show();

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    explicit winAssisistent(App& app);
    void Event_Close();

    App& m_app;
    bool m_closed = false;
};
