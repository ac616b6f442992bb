#pragma once

#include "controls/OneWindow.h"

#include <QWidget>

class App;

// The CSV import window. One instance, made on first use.
class winImport : public QWidget, public OneWindow<winImport>
{
    Q_OBJECT
    friend class OneWindow<winImport>;

public:
    ~winImport() override;

    // Shows the window, or brings it to the front when it is open already.
    void Show();

private:
    explicit winImport(App& app);

    App& m_app;
};
