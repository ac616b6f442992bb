#pragma once

#include "controls/OneWindow.h"

#include <QWidget>

class App;

// The preferences window. One instance, made on first use.
class winPreferences : public QWidget, public OneWindow<winPreferences>
{
    Q_OBJECT
    friend class OneWindow<winPreferences>;

public:
    ~winPreferences() override;

    // Shows the window, or brings it to the front when it is open already.
    void Show();

private:
    explicit winPreferences(App& app);

    App& m_app;
};
