#pragma once

#include <QPointer>
#include <QWidget>

class App;

// The update window. One instance, made on first use.
class winUpdate : public QWidget
{
    Q_OBJECT

public:
    [[nodiscard]] static winUpdate& instance(App& app);
    [[nodiscard]] static winUpdate* existing();
    ~winUpdate() override;

    // Shows the window, or brings it to the front when it is open already.
    void Show();
    // Shows the window modally and returns once it has closed.
    void ShowModal();

private:
    explicit winUpdate(App& app);

    App& m_app;
    static QPointer<winUpdate> s_instance;
};
