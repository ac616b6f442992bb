#pragma once

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <functional>

// Calls shown() once the top-level widget of that object name has been exposed and has drawn its first frame:
// when the window system says it is on the screen and the expose has been handled. Watches every event of the
// application, so that the program under measurement needs no hook of its own.
class ShownWatch : public QObject
{
public:
    ShownWatch(QString windowName, std::function<void()> shown)
        : m_windowName(std::move(windowName)), m_shown(std::move(shown))
    {
        qApp->installEventFilter(this);
    }
    ~ShownWatch() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_seen || event->type() != QEvent::Expose || !watched->isWindowType())
            return false;
        auto* window = static_cast<QWindow*>(watched);
        if (!window->isExposed())
            return false;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->windowHandle() == window && widget->objectName() == m_windowName) {
                m_seen = true;
                // Handling the expose draws the window before the event loop turns again.
                QTimer::singleShot(0, this, [this] { m_shown(); });
            }
        }
        return false;
    }

private:
    QString m_windowName;
    std::function<void()> m_shown;
    bool m_seen = false;
};

// Calls filled() once the main window's receiver box holds rows: at once when it does already.
inline void watchReceiverFill(const std::function<void()>& filled)
{
    QWidget* window = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("winMain"))
            window = widget;
    }
    auto* box = window != nullptr ? window->findChild<QComboBox*>(QStringLiteral("cmbReceiver")) : nullptr;
    if (box == nullptr)
        return;
    if (box->count() > 0) {
        filled();
        return;
    }
    QObject::connect(box->model(), &QAbstractItemModel::modelReset, box, [box, filled] {
        if (box->count() > 0)
            filled();
    });
}

// The peak of this process's resident memory so far, in megabytes; negative when it cannot be read.
inline double peakMemoryMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// A start benchmark's child says a line of its protocol to the benchmark at once.
inline void sayLine(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// The end of a start benchmark's child: waits until its box is filled (at most timeoutMs), draws what the fill
// left to draw, which belongs to the peak, and says "filled", its memory peak and that it started quietly.
// Whether the box was filled in time.
inline bool reportFilled(const bool& filled, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!filled && timer.elapsed() < timeoutMs)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QApplication::processEvents();
    std::printf("filled\npeak %.3f\nquiet 1\n", peakMemoryMB());
    std::fflush(stdout);
    return filled;
}
