#pragma once

#include "controls/OneWindow.h"

#include <QWidget>

class App;

// The update window. One instance, made on first use.
class winUpdate : public QWidget, public OneWindow<winUpdate>
{
    Q_OBJECT
    friend class OneWindow<winUpdate>;

public:
    ~winUpdate() override;

    // Shows the window, or brings it to the front when it is open already.
    void Show();
    // Shows the window modally and returns once it has closed.
    void ShowModal();

private:
    explicit winUpdate(App& app);

    App& m_app;
};
