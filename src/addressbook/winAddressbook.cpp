#include "addressbook/winAddressbook.h"

#include "core/App.h"

QPointer<winAddressbook> winAddressbook::s_instance;

winAddressbook& winAddressbook::instance(App& app)
{
    if (s_instance.isNull())
        s_instance = new winAddressbook(app);
    return *s_instance;
}

winAddressbook* winAddressbook::existing()
{
    return s_instance.data();
}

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
