#include "support/winAbout.h"

#include "core/App.h"

QPointer<winAbout> winAbout::s_instance;

winAbout& winAbout::instance(App& app)
{
    if (s_instance.isNull())
        s_instance = new winAbout(app);
    return *s_instance;
}

winAbout* winAbout::existing()
{
    return s_instance.data();
}

winAbout::winAbout(App& app) : QWidget(nullptr, Qt::Window), m_app(app)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("winAbout"));
    setWindowTitle(QStringLiteral("Über Kvelta"));
    resize(480, 340);
}

winAbout::~winAbout() = default;

void winAbout::Show()
{
    show();
    raise();
    activateWindow();
}
