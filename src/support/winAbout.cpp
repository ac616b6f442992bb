#include "support/winAbout.h"

#include "core/App.h"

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
