#include "messages/winVorlage.h"

#include "core/App.h"

QPointer<winVorlage> winVorlage::s_instance;

winVorlage& winVorlage::instance(App& app)
{
    if (s_instance.isNull())
        s_instance = new winVorlage(app);
    return *s_instance;
}

winVorlage* winVorlage::existing()
{
    return s_instance.data();
}

winVorlage::winVorlage(App& app) : QWidget(nullptr, Qt::Window), m_app(app)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("winVorlage"));
    setWindowTitle(QStringLiteral("Vorlagen"));
    resize(480, 340);
}

winVorlage::~winVorlage() = default;

void winVorlage::Show()
{
    show();
    raise();
    activateWindow();
}
