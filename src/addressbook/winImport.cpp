#include "addressbook/winImport.h"

#include "core/App.h"

winImport::winImport(App& app) : QWidget(nullptr, Qt::Window), m_app(app)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("winImport"));
    setWindowTitle(QStringLiteral("Importieren"));
    resize(480, 340);
}

winImport::~winImport() = default;

void winImport::Show()
{
    show();
    raise();
    activateWindow();
}
