#include "messages/winSent.h"

#include "core/App.h"
#include "core/Translations.h"

QPointer<winSent> winSent::s_instance;

winSent& winSent::instance(App& app)
{
    if (s_instance.isNull())
        s_instance = new winSent(app);
    return *s_instance;
}

winSent* winSent::existing()
{
    return s_instance.data();
}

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
