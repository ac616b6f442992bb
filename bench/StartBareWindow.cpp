// The bare window of StartBench as a process of its own, linked with Qt Widgets, Qt D-Bus and SQLCipher alone:
// started with the database's path, it says "shown" and "filled" as they happen, then "peak <MB>", and ends.
#include "BareWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 2)
        return 2;
    BareConnecting connecting(QString::fromLocal8Bit(argv[1]));
    QApplication application(argc, argv);
    bool filled = false;
    const BareWindow window(
        connecting, [] { sayLine("shown"); }, [&filled] { filled = true; });
    reportFilled(filled, 120000);
    return filled && window.opened() && window.rows() > 0 ? 0 : 1;
}
