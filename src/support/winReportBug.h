#pragma once

#include "controls/OneWindow.h"

#include <QWidget>

class App;

// The bug report window. One instance, made on first use.
class winReportBug : public QWidget, public OneWindow<winReportBug>
{
    Q_OBJECT
    friend class OneWindow<winReportBug>;

public:
    ~winReportBug() override;

    // Shows the window, or brings it to the front when it is open already.
    void Show();

private:
    explicit winReportBug(App& app);

    App& m_app;
};
