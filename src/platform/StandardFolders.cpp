#include "platform/StandardFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString existing(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
    if (!path.isEmpty())
        QDir().mkpath(path);
    return path;
}

} // namespace

StandardFolders::~StandardFolders() = default;

QString StandardFolders::preferences() const
{
    return existing(QStandardPaths::GenericConfigLocation);
}

QString StandardFolders::documents() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString StandardFolders::desktop() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}
