/*
 * Resolves the user's folders through QStandardPaths; asking for preferences also creates that
 * folder, while documents and desktop are plain lookups.
 */
#include "platform/StandardFolders.h"

#include "platform/PrivateFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// The folders made here hold the database: only the user may enter them.
QString existing(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
    // An empty path means Qt knows no location. The result of the creation is dropped, so a
    // returned path does not prove that the folder exists.
    if (!path.isEmpty())
        static_cast<void>(PrivateFolder::create(path));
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
