#include "messages/winVorlage.h"

#include "core/App.h"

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
