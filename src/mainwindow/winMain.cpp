#include "mainwindow/winMain.h"

#include "core/App.h"

#include <QCloseEvent>
#include <QComboBox>

QPointer<winMain> winMain::s_instance;

winMain& winMain::instance(App& app)
{
    if (s_instance.isNull()) {
        s_instance = new winMain(app);
        s_instance->show();
    }
    return *s_instance;
}

winMain* winMain::existing()
{
    return s_instance.data();
}

winMain::winMain(App& app) : m_app(app)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("winMain"));
    setWindowTitle(QStringLiteral("Kvelta"));
    resize(585, 427);
    cmbReceiver = new QComboBox(this);
    cmbReceiver->setObjectName(QStringLiteral("cmbReceiver"));
    cmbReceiver->setEditable(true);
    cmbReceiver->setInsertPolicy(QComboBox::NoInsert);
    cmbReceiver->setGeometry(20, 20, 300, 22);
}

winMain::~winMain() = default;

void winMain::ReadPrice() {}

void winMain::ReadGuthaben() {}

void winMain::ChkUpdate() {}

void winMain::closeEvent(QCloseEvent* event)
{
    event->accept();
    m_app.quit(0);
}
