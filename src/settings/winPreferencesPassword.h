#pragma once

#include <QPointer>
#include <QWidget>

class App;

// The administrator password prompt in front of the preferences. One instance, made on first use.
class winPreferencesPassword : public QWidget
{
    Q_OBJECT

public:
    [[nodiscard]] static winPreferencesPassword& instance(App& app);
    [[nodiscard]] static winPreferencesPassword* existing();
    ~winPreferencesPassword() override;

    // Shows the prompt, or brings it to the front when it is open already.
    void Show();

private:
    explicit winPreferencesPassword(App& app);

    App& m_app;
    static QPointer<winPreferencesPassword> s_instance;
};
