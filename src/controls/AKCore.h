#pragma once

#include "controls/AKEasing.h"

#include <QObject>
#include <QtGlobal>

#include <memory>
#include <vector>

class App;
class Clock;
class QTimer;
class QWidget;

// The animation kit: moves and resizes windows and controls step by step along an easing curve, on the
// event loop, driven by one timer that exists only while something is moving.
namespace AKCore {

class AKMoveTask;
class AKTask;

// Bounds of a window or a control in pixels, in the coordinates of QWidget::geometry(): a window's on
// the screen without its frame, a control's in its parent.
struct AKRect
{
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Width = 0;
    qint32 Height = 0;

    friend bool operator==(const AKRect&, const AKRect&) = default;
};

// Note the order of the arguments (top, left, height, width), unlike that of the fields: windows pass
// their own top and left with a new size to grow or shrink in place.
[[nodiscard]] AKRect CreateRect(int top, int left, int height, int width);

[[nodiscard]] AKRect Bounds(const QWidget& item);
// Moves and resizes in one step through setGeometry(), so that a window's frame never enters the sums.
void setBounds(QWidget& item, const AKRect& rect);

// The most frames a second that one task draws.
constexpr int FPS = 32;
// The shortest time between two frames of one task, in microseconds: 31,250.
[[nodiscard]] double FramePeriod();

// Runs the animation tasks: one listed task per animated item, later tasks for the same item waiting
// in a chain behind it. Frames are paced per task by the clock, not by the 10 ms tick.
class Kit : public QObject
{
    Q_OBJECT

public:
    explicit Kit(const Clock& clock, QObject* parent = nullptr);
    ~Kit() override;

    // The program's one kit, made on first use and owned by the application object, paced by its
    // platform's clock.
    [[nodiscard]] static Kit& of(App& app);

    // Queues a move of windowOrControl to target over seconds along easing curve number easing and
    // returns at once. The move starts from the bounds the item has when it starts; an item that is
    // already moving finishes that move first. A null item queues nothing.
    void Animate(QWidget* windowOrControl, AKRect target, double seconds, int easing);
    // A move task whose target is the window's current bounds, with no duration; null for no window.
    [[nodiscard]] std::unique_ptr<AKMoveTask> NewMoveTask(QWidget* window) const;
    // Lists task, or chains it behind the listed task that animates the same item, and makes sure the
    // timer runs. The next tick starts it.
    void Run(std::unique_ptr<AKTask> task);

    // One pass of the frame loop: starts new tasks, draws the frames that are due, finishes completed
    // tasks and runs what waited behind them, and drops the timer when nothing is left. The timer calls
    // it every 10 ms; tests call it directly.
    void tick();

    // Whether the timer exists, that is whether any task is listed.
    [[nodiscard]] bool isRunning() const { return m_animTimer != nullptr; }
    // Listed tasks, without those waiting in chains.
    [[nodiscard]] int taskCount() const;
    [[nodiscard]] const Clock& clock() const { return m_clock; }

private:
    void Start();
    void Stop();
    [[nodiscard]] bool frameDue(const AKTask& task) const;

    const Clock& m_clock;
    std::vector<std::unique_ptr<AKTask>> m_tasks;
    QTimer* m_animTimer = nullptr;
    bool m_inTick = false;
};

} // namespace AKCore
