#pragma once

#include <QPointer>
#include <QWidget>

class App;

// The bug report window. One instance, made on first use.
class winReportBug : public QWidget
{
    Q_OBJECT

public:
    [[nodiscard]] static winReportBug& instance(App& app);
    [[nodiscard]] static winReportBug* existing();
    ~winReportBug() override;

    // Shows the window, or brings it to the front when it is open already.
    void Show();

private:
    explicit winReportBug(App& app);

    App& m_app;
    static QPointer<winReportBug> s_instance;
};
