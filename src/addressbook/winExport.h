#pragma once

#include "controls/OneWindow.h"

#include <QWidget>

class App;

// The export of a contact group to a text file. One instance, made on first use.
class winExport : public QWidget, public OneWindow<winExport>
{
    Q_OBJECT
    friend class OneWindow<winExport>;

public:
    ~winExport() override;

    // Shows the window, or brings it to the front when it is open already.
    void Show();

private:
    explicit winExport(App& app);

    App& m_app;
};
