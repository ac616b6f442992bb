#pragma once

#include <QPointer>
#include <QWidget>

class App;

// The address book window. One instance, made on first use.
class winAddressbook : public QWidget
{
    Q_OBJECT

public:
    [[nodiscard]] static winAddressbook& instance(App& app);
    [[nodiscard]] static winAddressbook* existing();
    ~winAddressbook() override;

    // Shows the window, or brings it to the front when it is open already.
    void Show();

private:
    explicit winAddressbook(App& app);

    App& m_app;
    static QPointer<winAddressbook> s_instance;
};
