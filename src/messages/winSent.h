#pragma once

#include "controls/OneWindow.h"

#include <QWidget>

class App;

// The log of sent messages. One instance, made on first use.
class winSent : public QWidget, public OneWindow<winSent>
{
    Q_OBJECT
    friend class OneWindow<winSent>;

public:
    ~winSent() override;

    // Shows the window, or brings it to the front when it is open already.
    void Show();

private:
    explicit winSent(App& app);

    App& m_app;
};
