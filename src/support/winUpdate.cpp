#include "support/winUpdate.h"

#include "core/App.h"

#include <QEventLoop>

winUpdate::winUpdate(App& app) : QWidget(nullptr, Qt::Window), m_app(app)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("winUpdate"));
    setWindowTitle(QStringLiteral("Update"));
    resize(480, 340);
}

winUpdate::~winUpdate() = default;

void winUpdate::Show()
{
    show();
    raise();
    activateWindow();
}

void winUpdate::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // The window is deleted when it closes; the loop ends with it.
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    Show();
    loop.exec();
}
