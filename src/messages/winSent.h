#pragma once

#include <QPointer>
#include <QWidget>

class App;

// The log of sent messages. One instance, made on first use.
class winSent : public QWidget
{
    Q_OBJECT

public:
    [[nodiscard]] static winSent& instance(App& app);
    [[nodiscard]] static winSent* existing();
    ~winSent() override;

    // Shows the window, or brings it to the front when it is open already.
    void Show();

private:
    explicit winSent(App& app);

    App& m_app;
    static QPointer<winSent> s_instance;
};
