// The bare window of StartBench as a process of its own, linked with Qt Widgets and SQLCipher alone: started
// with the database's path, it says "shown" and "filled" as they happen, then "peak <MB>", and ends.
#include "BareWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    bool filled = false;
    const BareWindow window(
        QString::fromLocal8Bit(argv[1]), [] { sayLine("shown"); }, [&filled] { filled = true; });
    reportFilled(filled, 120000);
    return filled && window.opened() && window.rows() > 0 ? 0 : 1;
}
