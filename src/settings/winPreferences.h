#pragma once

#include <QPointer>
#include <QWidget>

class App;

// The preferences window. One instance, made on first use.
class winPreferences : public QWidget
{
    Q_OBJECT

public:
    [[nodiscard]] static winPreferences& instance(App& app);
    [[nodiscard]] static winPreferences* existing();
    ~winPreferences() override;

    // Shows the window, or brings it to the front when it is open already.
    void Show();

private:
    explicit winPreferences(App& app);

    App& m_app;
    static QPointer<winPreferences> s_instance;
};
