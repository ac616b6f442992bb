#include "addressbook/winImport.h"

#include "core/App.h"

QPointer<winImport> winImport::s_instance;

winImport& winImport::instance(App& app)
{
    if (s_instance.isNull())
        s_instance = new winImport(app);
    return *s_instance;
}

winImport* winImport::existing()
{
    return s_instance.data();
}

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
