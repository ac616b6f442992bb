#include "messages/winSent.h"

#include "core/App.h"
#include "core/Translations.h"

winSent::winSent(App& app) : QWidget(nullptr, Qt::Window), m_app(app)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("winSent"));
    setWindowTitle(Translations::winSentTitle());
    resize(480, 340);
}

winSent::~winSent() = default;

void winSent::Show()
{
    show();
    raise();
    activateWindow();
}
