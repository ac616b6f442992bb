#include "addressbook/winAddressbook.h"

#include "core/App.h"

winAddressbook::winAddressbook(App& app) : QWidget(nullptr, Qt::Window), m_app(app)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("winAddressbook"));
    setWindowTitle(QStringLiteral("Adressbuch"));
    resize(480, 340);
}

winAddressbook::~winAddressbook() = default;

void winAddressbook::Show()
{
    show();
    raise();
    activateWindow();
}
