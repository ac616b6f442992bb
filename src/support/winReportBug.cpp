#include "support/winReportBug.h"

#include "core/App.h"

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
