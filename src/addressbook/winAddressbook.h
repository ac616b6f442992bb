#pragma once

#include "controls/OneWindow.h"

#include <QWidget>

class App;

// The address book window. One instance, made on first use.
class winAddressbook : public QWidget, public OneWindow<winAddressbook>
{
    Q_OBJECT
    friend class OneWindow<winAddressbook>;

public:
    ~winAddressbook() override;

    // Shows the window, or brings it to the front when it is open already.
    void Show();

private:
    explicit winAddressbook(App& app);

    App& m_app;
};
