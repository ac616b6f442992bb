#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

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
