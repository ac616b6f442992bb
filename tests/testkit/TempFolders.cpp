/*
 * Creates the three folders once, at construction; the getters only build paths, so a folder that
 * a test deletes is not made again.
 */
#include "testkit/TempFolders.h"

#include <QDir>

TempFolders::TempFolders()
{
    QDir root(m_dir.path());
    root.mkpath(QStringLiteral("preferences"));
    root.mkpath(QStringLiteral("Documents"));
    root.mkpath(QStringLiteral("Desktop"));
}

TempFolders::~TempFolders() = default;

QString TempFolders::preferences() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("preferences"));
}

QString TempFolders::documents() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("Documents"));
}

QString TempFolders::desktop() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("Desktop"));
}
