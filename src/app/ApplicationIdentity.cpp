#include "app/ApplicationIdentity.h"

#include <QApplication>

namespace ApplicationIdentity {

void apply()
{
    QApplication::setApplicationName(QStringLiteral("Kvelta"));
    QApplication::setOrganizationDomain(QStringLiteral("kvelta.net"));
    QApplication::setQuitOnLastWindowClosed(false);
}

} // namespace ApplicationIdentity
