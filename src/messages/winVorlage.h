#pragma once

#include <QPointer>
#include <QWidget>

class App;

// The message templates window. One instance, made on first use.
class winVorlage : public QWidget
{
    Q_OBJECT

public:
    [[nodiscard]] static winVorlage& instance(App& app);
    [[nodiscard]] static winVorlage* existing();
    ~winVorlage() override;

    // Shows the window, or brings it to the front when it is open already.
    void Show();

private:
    explicit winVorlage(App& app);

    App& m_app;
    static QPointer<winVorlage> s_instance;
};
