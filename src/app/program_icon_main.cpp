#include "app/ProgramIcon.h"

#include <QDir>
#include <QString>

#include <cstdio>

// Writes the program's icon as PNG files into an icon theme folder: <folder>/<n>x<n>/apps/kvelta.png for
// every size. The build runs it, and "cmake --install" copies the files under share/icons/hicolor.
int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: kvelta-icons <icon theme folder>\n", stderr);
        return 2;
    }
    const QDir theme(QString::fromLocal8Bit(argv[1]));
    for (int side : ProgramIcon::sizes) {
        const QString apps = theme.filePath(QStringLiteral("%1x%1/apps").arg(side));
        if (!QDir().mkpath(apps) || !ProgramIcon::image(side).save(QDir(apps).filePath(QStringLiteral("kvelta.png")))) {
            std::fprintf(stderr, "kvelta-icons: cannot write the %dx%d icon into %s\n", side, side, argv[1]);
            return 1;
        }
    }
    return 0;
}
