#include "addressbook/winExport.h"

#include "core/App.h"

QPointer<winExport> winExport::s_instance;

winExport& winExport::instance(App& app)
{
    if (s_instance.isNull())
        s_instance = new winExport(app);
    return *s_instance;
}

winExport* winExport::existing()
{
    return s_instance.data();
}

winExport::winExport(App& app) : QWidget(nullptr, Qt::Window), m_app(app)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("winExport"));
    setWindowTitle(QStringLiteral("Exportieren"));
    resize(480, 340);
}

winExport::~winExport() = default;

void winExport::Show()
{
    show();
    raise();
    activateWindow();
}
