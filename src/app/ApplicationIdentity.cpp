#include "app/ApplicationIdentity.h"

#include "app/ProgramIcon.h"

#include <QApplication>

namespace ApplicationIdentity {

void apply()
{
    QApplication::setApplicationName(QStringLiteral("Kvelta"));
    QApplication::setOrganizationDomain(QStringLiteral("kvelta.net"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Every window carries the program's icon; the desktop finds the installed entry, and with it the same
    // icon, by this name.
    QApplication::setWindowIcon(ProgramIcon::icon());
    QGuiApplication::setDesktopFileName(QStringLiteral("kvelta"));
}

} // namespace ApplicationIdentity
