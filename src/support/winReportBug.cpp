#include "support/winReportBug.h"

#include "core/App.h"

QPointer<winReportBug> winReportBug::s_instance;

winReportBug& winReportBug::instance(App& app)
{
    if (s_instance.isNull())
        s_instance = new winReportBug(app);
    return *s_instance;
}

winReportBug* winReportBug::existing()
{
    return s_instance.data();
}

winReportBug::winReportBug(App& app) : QWidget(nullptr, Qt::Window), m_app(app)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("winReportBug"));
    setWindowTitle(QStringLiteral("Fehler melden"));
    resize(480, 340);
}

winReportBug::~winReportBug() = default;

void winReportBug::Show()
{
    show();
    raise();
    activateWindow();
}
