#pragma once

#include "controls/OneWindow.h"

#include <QWidget>

class App;

// The message templates window. One instance, made on first use.
class winVorlage : public QWidget, public OneWindow<winVorlage>
{
    Q_OBJECT
    friend class OneWindow<winVorlage>;

public:
    ~winVorlage() override;

    // Shows the window, or brings it to the front when it is open already.
    void Show();

private:
    explicit winVorlage(App& app);

    App& m_app;
};
