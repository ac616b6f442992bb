#include "addressbook/winExport.h"

#include "core/App.h"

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
