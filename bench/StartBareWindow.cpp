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
        QString::fromLocal8Bit(argv[1]),
        [] {
            std::printf("shown\n");
            std::fflush(stdout);
        },
        [&filled] { filled = true; });
    QElapsedTimer timer;
    timer.start();
    while (!filled && timer.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // What the fill leaves to draw belongs to the peak.
    QApplication::processEvents();
    std::printf("filled\npeak %.3f\nquiet 1\n", peakMemoryMB());
    std::fflush(stdout);
    return filled && window.opened() && window.rows() > 0 ? 0 : 1;
}
