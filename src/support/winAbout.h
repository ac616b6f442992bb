#pragma once

#include "controls/OneWindow.h"

#include <QWidget>

class App;

// The about window. One instance, made on first use.
class winAbout : public QWidget, public OneWindow<winAbout>
{
    Q_OBJECT
    friend class OneWindow<winAbout>;

public:
    ~winAbout() override;

    // Shows the window, or brings it to the front when it is open already.
    void Show();

private:
    explicit winAbout(App& app);

    App& m_app;
};
