#pragma once

#include <QPointer>
#include <QWidget>

class App;

// The about window. One instance, made on first use.
class winAbout : public QWidget
{
    Q_OBJECT

public:
    [[nodiscard]] static winAbout& instance(App& app);
    [[nodiscard]] static winAbout* existing();
    ~winAbout() override;

    // Shows the window, or brings it to the front when it is open already.
    void Show();

private:
    explicit winAbout(App& app);

    App& m_app;
    static QPointer<winAbout> s_instance;
};
