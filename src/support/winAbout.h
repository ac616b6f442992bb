#pragma once

#include "controls/OneWindow.h"

#include <QWidget>

class App;
class DesignLayout;
class QFrame;
class QLabel;

// The about window: the program's version, the service and its operator, the maker, and three links
// that open the service's contact address, its web site and the maker's web site. One instance, made on
// first use.
class winAbout : public QWidget, public OneWindow<winAbout>
{
    Q_OBJECT
    friend class OneWindow<winAbout>;

public:
    ~winAbout() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit winAbout(App& app);

    void buildControls();
    QLabel* addLabel(const char* name, QRect design, const QString& text);
    void txtEMailKvelta_MouseEnter();
    void txtEMailKvelta_MouseDown();
    void txtWebKvelta_MouseEnter();
    void txtWebKvelta_MouseDown();
    void StaticTextWebHalvorn_MouseEnter();
    void StaticTextWebHalvorn_MouseDown();
    void Event_Open();

    // The pointer shows a pointing finger over a link from the first time it enters it.
    static void showFingerOver(QLabel* link);
    void open(const QUrl& address);

    App& m_app;
    DesignLayout* m_layout = nullptr;

    QLabel* txtVersion = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText2 = nullptr;
    QFrame* Line1 = nullptr;
    QLabel* StaticText3 = nullptr;
    QLabel* txtEMailKvelta = nullptr;
    QLabel* txtWebKvelta = nullptr;
    QLabel* StaticTextWebHalvorn = nullptr;
};
