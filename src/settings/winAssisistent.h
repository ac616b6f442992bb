#pragma once

#include <QDialog>
#include <QPointer>

class App;

// The setup assistant: one instance, made on first use.
class winAssisistent : public QDialog
{
    Q_OBJECT

public:
    [[nodiscard]] static winAssisistent& instance(App& app);
    [[nodiscard]] static winAssisistent* existing();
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
    static QPointer<winAssisistent> s_instance;
};
