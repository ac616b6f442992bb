/*
 * Checks how the animation kit schedules tasks, how moves ease a widget's geometry, and what
 * happens when an animated widget is deleted. Time comes from a fake clock that the tests advance
 * before calling the kit's tick themselves, so frames fall on known microseconds; one test lets
 * the real timer fire instead. Recording tasks log when they are started, drawn and completed,
 * while real moves are judged by the widget's geometry and, where the frames in between matter, by
 * an event filter that collects them. Tasks for the same widget wait for each other, those for
 * different widgets run together.
 */
#include "app/WindowDirectory.h"
#include "controls/AKCore.h"
#include "controls/AKMoveTask.h"
#include "controls/AKTask.h"
#include "core/App.h"

#include "testkit/TestPlatform.h"
#include "testkit/Windows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

using namespace AKCore;

namespace {

// In microseconds, so 10 ms: the usual distance between two ticks.
constexpr qint64 tick = 10000;

// What a task did, by clock readings in microseconds.
struct TaskLog
{
    std::vector<qint64> starts;
    std::vector<qint64> frames;
    std::vector<qint64> lastFrames;
    std::vector<qint64> completions;
};

// A task that only writes down when the kit starts it and has it draw, and completes after a set time.
class RecordingTask : public AKTask
{
public:
    // The log is held by reference and must outlive every tick that can still run the task.
    RecordingTask(QWidget& item, const Clock& clock, qint64 duration, TaskLog& log)
        : AKTask(item, clock), m_duration(duration), m_log(log)
    {
        // The constructor's parameter hides the inherited clock() here, hence the explicit this.
        OnCompleteAction = [this](AKTask&) { m_log.completions.push_back(this->clock().microseconds()); };
    }

    // The final draw is logged apart because it comes on top of the ordinary frames: a task of
    // duration 0 logs one of each in the same tick.
    void Perform(bool final) override { (final ? m_log.lastFrames : m_log.frames).push_back(clock().microseconds()); }
    [[nodiscard]] bool HasCompleted() const override { return RunTime() >= m_duration; }

protected:
    void Started() override { m_log.starts.push_back(clock().microseconds()); }

private:
    qint64 m_duration;
    TaskLog& m_log;
};

// Every geometry a widget is given, in order.
class GeometryLog : public QObject
{
public:
    // As a QObject, the log is dropped from the widget's event filters when it is destroyed.
    explicit GeometryLog(QWidget& widget) : m_widget(widget) { widget.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The widget already has its new geometry when these events arrive. A change of both
        // position and size can send two events and so log the same rectangle twice.
        if (watched == &m_widget && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            rects.push_back(Bounds(m_widget));
        // False lets the widget handle the event as usual.
        return false;
    }

    std::vector<AKRect> rects;

private:
    QWidget& m_widget;
};

class AnimationKit : public ::testing::Test
{
protected:
    void TearDown() override { closeAllWindows(); }

    // Hidden widgets get their move and resize events only when shown; the geometry logs need them now.
    void showWindow()
    {
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    // One tick of the timer, the clock moved on by step first.
    void tickAfter(qint64 step)
    {
        m_clock.advanceMicroseconds(step);
        m_kit.tick();
    }

    // Ticks every step until the kit is idle; returns the number of ticks, or -1 after too many.
    int tickUntilIdle(qint64 step = tick)
    {
        // Makes at least one tick, even on an idle kit. At the default step the limit is 10
        // seconds of clock time, and it keeps a task that never completes from hanging the test.
        for (int ticks = 1; ticks <= 1000; ++ticks) {
            tickAfter(step);
            if (!m_kit.isRunning())
                return ticks;
        }
        return -1;
    }

    std::unique_ptr<RecordingTask> recording(QWidget& item, qint64 duration, TaskLog& log)
    {
        return std::make_unique<RecordingTask>(item, m_clock, duration, log);
    }

    // The order of these members matters: the kit is built on the clock and destroyed before it.
    // The window goes first of all, so the kit may still hold a move for it at that point.
    FakeClock m_clock;
    Kit m_kit{m_clock};
    QWidget m_window;
};

} // namespace

TEST(AnimationKitRect, CreateRectTakesTopLeftHeightWidth)
{
    // Four different numbers, so that any swap shows. AKRect itself is ordered left, top, width,
    // height, which makes this AKRect{20, 10, 40, 30}.
    const AKRect rect = CreateRect(10, 20, 30, 40);
    EXPECT_EQ(rect.Left, 20);
    EXPECT_EQ(rect.Top, 10);
    EXPECT_EQ(rect.Width, 40);
    EXPECT_EQ(rect.Height, 30);
    // In microseconds, which is 32 frames a second.
    EXPECT_EQ(FramePeriod(), 31250.0);
}

TEST(AnimationKitRect, BoundsAreTheGeometryOfAControlInItsParent)
{
    QWidget parent;
    // The parent sits away from the origin, so screen coordinates (315, 225 for the control) would
    // not pass for the expected ones.
    parent.setGeometry(300, 200, 400, 300);
    QWidget control(&parent);
    setBounds(control, AKRect{15, 25, 35, 45});
    EXPECT_EQ(control.geometry(), QRect(15, 25, 35, 45));
    EXPECT_EQ(Bounds(control), (AKRect{15, 25, 35, 45}));
}

TEST(AnimationKitRect, TheApplicationOwnsAKitOnThePlatformClock)
{
    TestPlatform test;
    App app(test.platform, QUrl(QStringLiteral("http://127.0.0.1:9")));
    WindowDirectory appWindows(app);
    // Compares addresses: the kit has to refer to the platform's own clock object.
    EXPECT_EQ(&AKCore::Kit::of(app).clock(), &test.clock);
    EXPECT_FALSE(AKCore::Kit::of(app).isRunning());
}

TEST_F(AnimationKit, FramesOfATaskAreAtLeastAFramePeriodApart)
{
    // Two steps shorter than the frame period and one longer. The clock is not set back between
    // rounds, so times are measured from begin.
    for (const qint64 step : {qint64(10000), qint64(7000), qint64(45000)}) {
        SCOPED_TRACE(step);
        TaskLog log;
        m_kit.Run(recording(m_window, 1000000, log));
        const qint64 begin = m_clock.microseconds();
        EXPECT_GT(tickUntilIdle(step), 0);

        ASSERT_EQ(log.starts.size(), 1u);
        // The first tick starts the task and draws its first frame.
        EXPECT_EQ(log.starts[0], begin + step);
        ASSERT_FALSE(log.frames.empty());
        EXPECT_EQ(log.frames[0], log.starts[0]);
        // A frame falls on the first tick at least one period after the last, so the gap is the
        // period rounded up to whole steps: 40000 for 10000, 35000 for 7000, and 45000 for 45000,
        // where every tick draws.
        for (std::size_t i = 1; i < log.frames.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_GE(log.frames[i] - log.frames[i - 1], 31250);
            EXPECT_LT(log.frames[i] - log.frames[i - 1], 31250 + step);
        }
        EXPECT_EQ(log.lastFrames.size(), 1u);
        EXPECT_EQ(log.completions.size(), 1u);
    }
}

TEST_F(AnimationKit, TenMillisecondTicksDrawEveryFourthTick)
{
    TaskLog log;
    m_kit.Run(recording(m_window, 250000, log));
    tickUntilIdle();
    // After the frame at 10000 the next is due from 41250, which the tick at 50000 is the first to
    // reach. The last frame comes at 260000, the start plus the duration, although only 10000 have
    // passed since the frame before.
    const std::vector<qint64> expected = {10000, 50000, 90000, 130000, 170000, 210000, 250000};
    EXPECT_EQ(log.frames, expected);
    EXPECT_EQ(log.lastFrames, std::vector<qint64>{260000});
}

TEST_F(AnimationKit, ATaskDoneAtOnceStartsDrawsAndFinishesInOneTick)
{
    TaskLog log;
    m_kit.Run(recording(m_window, 0, log));
    // Queued work alone makes the kit count as running, before any tick.
    EXPECT_TRUE(m_kit.isRunning());
    tickAfter(tick);
    EXPECT_EQ(log.starts.size(), 1u);
    EXPECT_EQ(log.frames.size(), 1u);
    EXPECT_EQ(log.lastFrames.size(), 1u);
    EXPECT_EQ(log.completions.size(), 1u);
    EXPECT_EQ(m_kit.taskCount(), 0);
    EXPECT_FALSE(m_kit.isRunning());
}

TEST_F(AnimationKit, TasksForOneItemWaitInAChain)
{
    TaskLog first;
    TaskLog second;
    TaskLog third;
    m_kit.Run(recording(m_window, 50000, first));
    m_kit.Run(recording(m_window, 50000, second));
    m_kit.Run(recording(m_window, 0, third));
    // The count is of chains, one for each item, so the two waiting tasks do not show in it.
    EXPECT_EQ(m_kit.taskCount(), 1);

    tickUntilIdle();
    ASSERT_EQ(first.completions.size(), 1u);
    ASSERT_EQ(second.starts.size(), 1u);
    ASSERT_EQ(third.starts.size(), 1u);
    // Each starts one tick after the one before it completed.
    EXPECT_EQ(second.starts[0], first.completions[0] + tick);
    ASSERT_EQ(second.completions.size(), 1u);
    EXPECT_EQ(third.starts[0], second.completions[0] + tick);
    EXPECT_EQ(third.completions.size(), 1u);
}

TEST_F(AnimationKit, TasksForTwoItemsRunSideBySideEachAtItsOwnPace)
{
    QWidget other;
    TaskLog a;
    TaskLog b;
    m_kit.Run(recording(m_window, 200000, a));
    tickAfter(tick);
    tickAfter(tick);
    m_kit.Run(recording(other, 100000, b));
    EXPECT_EQ(m_kit.taskCount(), 2);

    tickUntilIdle();
    ASSERT_EQ(a.starts.size(), 1u);
    ASSERT_EQ(b.starts.size(), 1u);
    EXPECT_EQ(b.starts[0], a.starts[0] + 2 * tick);
    // Both run in the same ticks, each drawing on its own schedule.
    EXPECT_EQ(a.frames[1], a.starts[0] + 4 * tick);
    EXPECT_EQ(b.frames[0], b.starts[0]);
    EXPECT_EQ(b.frames[1], b.starts[0] + 4 * tick);
    ASSERT_EQ(b.completions.size(), 1u);
    ASSERT_EQ(a.completions.size(), 1u);
    // b ends at 30000 + 100000 = 130000, a at 10000 + 200000 = 210000, although a was queued
    // first.
    EXPECT_LT(b.completions[0], a.completions[0]);
}

TEST_F(AnimationKit, TheTimerExistsOnlyWhileATaskIsLeft)
{
    const auto timers = [this] {
        // An object released with deleteLater stays a child until its DeferredDelete event is
        // handled, so pending ones are delivered before counting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m_kit.findChildren<QTimer*>().size();
    };
    EXPECT_FALSE(m_kit.isRunning());
    EXPECT_EQ(timers(), 0);

    m_kit.Animate(&m_window, CreateRect(0, 0, 100, 100), 0.05, 1);
    EXPECT_TRUE(m_kit.isRunning());
    EXPECT_EQ(timers(), 1);
    EXPECT_GT(tickUntilIdle(), 0);
    EXPECT_EQ(timers(), 0);

    // After going idle the kit must be able to set up a timer again.
    m_kit.Animate(&m_window, CreateRect(0, 0, 50, 50), 0.05, 1);
    EXPECT_TRUE(m_kit.isRunning());
    EXPECT_EQ(timers(), 1);
}

TEST_F(AnimationKit, TheTimerDrivesTheFrames)
{
    // The fake clock stands still, so a move without duration is all that can finish.
    m_kit.Animate(&m_window, CreateRect(5, 6, 70, 80), 0, 1);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_kit.isRunning(); }));
    EXPECT_EQ(m_window.geometry(), QRect(6, 5, 80, 70));
}

TEST_F(AnimationKit, AWindowGrowsInPlaceSlowlyAtFirstAndEndsExactlyOnTheTarget)
{
    m_window.setGeometry(120, 100, 585, 427);
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    // Read back after showing, since the window system may place the window elsewhere than asked.
    const QRect start = m_window.geometry();

    m_kit.Animate(&m_window, CreateRect(start.y(), start.x(), start.height() + 170, start.width()), 0.25, 1);
    // Animate only queues the move; the geometry changes at a tick at the earliest.
    EXPECT_EQ(m_window.geometry(), start);

    std::vector<int> heights;
    int ticks = 0;
    while (m_kit.isRunning() && ticks < 100) {
        tickAfter(tick);
        ++ticks;
        const QRect now = m_window.geometry();
        EXPECT_EQ(now.topLeft(), start.topLeft());
        EXPECT_EQ(now.width(), start.width());
        // Ticks that draw nothing leave the height as it was. Skipping repeats is what allows the
        // strict growth check below.
        if (heights.empty() || heights.back() != now.height())
            heights.push_back(now.height());
    }
    // Started on the first tick, done at 250 ms.
    EXPECT_EQ(ticks, 26);
    EXPECT_EQ(m_window.geometry(), QRect(start.x(), start.y(), start.width(), start.height() + 170));
    // With four heights the first and the last difference share no value, so comparing them means
    // something.
    ASSERT_GE(heights.size(), 4u);
    for (std::size_t i = 1; i < heights.size(); ++i)
        EXPECT_GT(heights[i], heights[i - 1]);
    // Faster towards the end.
    EXPECT_LT(heights[1] - heights[0], heights[heights.size() - 1] - heights[heights.size() - 2]);
}

TEST_F(AnimationKit, ShrinkingAndMovingUpLeftAreEasedAndCutTowardsZero)
{
    showWindow();
    QWidget control(&m_window);
    control.setGeometry(0, 40, 300, 200);
    control.show();
    GeometryLog log(control);
    // Linear, so that the frame a quarter in is easy to know: -2.5 becomes -2.
    m_kit.Animate(&control, AKRect{-10, 20, 100, 100}, 0.16, 0);
    tickAfter(tick);
    // A quarter of the 160000 the move takes, counted from the tick that started it, and more than
    // a frame period, so a frame is drawn.
    tickAfter(40000);
    // A quarter of the way from (0, 40, 300, 200): top 40 - 5, width 300 - 50, height 200 - 25.
    EXPECT_EQ(control.geometry(), QRect(-2, 35, 250, 175));
    tickUntilIdle();
    EXPECT_EQ(control.geometry(), QRect(-10, 20, 100, 100));
    // Without a logged rectangle the loop below would pass without checking anything.
    EXPECT_FALSE(log.rects.empty());
    for (const AKRect& rect : log.rects) {
        EXPECT_LE(rect.Width, 300);
        EXPECT_GE(rect.Width, 100);
    }
}

TEST_F(AnimationKit, AFrameAfterTheEndShowsTheTargetNotAnOvershoot)
{
    QWidget control(&m_window);
    control.setGeometry(0, 0, 100, 100);
    showWindow();
    GeometryLog log(control);
    // Easing 1 follows the square of the elapsed share, so at 1.5 the height would be 100 + 100 *
    // 2.25 = 325.
    m_kit.Animate(&control, AKRect{0, 0, 100, 200}, 0.1, 1);
    tickAfter(tick);
    // One late tick, at one and a half times the duration: the curve alone would give 325.
    tickAfter(150000);
    EXPECT_FALSE(m_kit.isRunning());
    EXPECT_EQ(control.geometry(), QRect(0, 0, 100, 200));
    EXPECT_FALSE(log.rects.empty());
    for (const AKRect& rect : log.rects)
        EXPECT_LE(rect.Height, 200);
}

TEST_F(AnimationKit, MovesThatCannotFollowACurveLandOnTheTarget)
{
    struct Case
    {
        const char* name;
        double seconds;
        int easing;
        // Ticks up to and with the one that completes the move.
        int ticks;
    };
    // Durations that give no usable share of elapsed time finish in the tick that starts them. The
    // last case has a valid duration and runs it in full: one tick to start and five of 10 ms for
    // 0.05 s.
    const Case cases[] = {
        {"no duration", 0, 1, 1},
        {"negative duration", -1, 1, 1},
        {"duration not a number", std::numeric_limits<double>::quiet_NaN(), 1, 1},
        {"endless duration", std::numeric_limits<double>::infinity(), 1, 1},
        {"duration too long for the clock", 1e308, 1, 1},
        {"easing number without a curve", 0.05, 31, 6},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        QWidget control(&m_window);
        control.setGeometry(10, 10, 50, 50);
        m_kit.Animate(&control, AKRect{30, 40, 60, 70}, cs.seconds, cs.easing);
        EXPECT_EQ(tickUntilIdle(), cs.ticks);
        EXPECT_EQ(control.geometry(), QRect(30, 40, 60, 70));
    }
}

TEST_F(AnimationKit, AnUnknownEasingNumberPutsEveryOrdinaryFrameAtZero)
{
    QWidget control(&m_window);
    control.setGeometry(10, 10, 50, 50);
    m_kit.Animate(&control, AKRect{30, 40, 60, 70}, 0.1, 99);
    tickAfter(tick);
    // The whole rectangle is zero, neither the start nor the target; the move still ends on the
    // target.
    EXPECT_EQ(control.geometry(), QRect(0, 0, 0, 0));
    tickUntilIdle();
    EXPECT_EQ(control.geometry(), QRect(30, 40, 60, 70));
}

TEST_F(AnimationKit, ASecondMoveStartsWhereTheFirstEnded)
{
    showWindow();
    QWidget control(&m_window);
    control.setGeometry(0, 0, 100, 100);
    control.show();
    GeometryLog log(control);
    m_kit.Animate(&control, AKRect{0, 0, 100, 200}, 0.1, 1);
    // Queued while the control is still 100 high. Had the move taken its start from here, its
    // frames would set the height back towards 100.
    m_kit.Animate(&control, AKRect{50, 0, 100, 200}, 0.1, 1);
    EXPECT_EQ(m_kit.taskCount(), 1);
    tickUntilIdle();
    EXPECT_EQ(control.geometry(), QRect(50, 0, 100, 200));
    // First it grows to 200 high and only then moves right: no frame of the second move has it shorter.
    bool moved = false;
    // Left is 0 at both ends of the first move, so any other value marks a frame of the second.
    for (const AKRect& rect : log.rects) {
        if (rect.Left != 0) {
            moved = true;
            EXPECT_EQ(rect.Height, 200);
        }
    }
    EXPECT_TRUE(moved);
}

TEST_F(AnimationKit, AnUnchangedMoveTaskPutsTheItemBackAtOnce)
{
    m_window.setGeometry(10, 20, 300, 200);
    std::unique_ptr<AKMoveTask> task = m_kit.NewMoveTask(&m_window);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->Duration, 0.0);
    EXPECT_EQ(task->NewRect, (AKRect{10, 20, 300, 200}));
    // The task took its target from the geometry at its creation, so running it undoes this
    // change.
    m_window.setGeometry(50, 60, 100, 100);
    m_kit.Run(std::move(task));
    EXPECT_EQ(tickUntilIdle(), 1);
    EXPECT_EQ(m_window.geometry(), QRect(10, 20, 300, 200));
}

TEST_F(AnimationKit, NoWindowQueuesNothing)
{
    // A missing widget gives an empty pointer instead of a task.
    EXPECT_FALSE(m_kit.NewMoveTask(nullptr));
    m_kit.Animate(nullptr, AKRect{0, 0, 10, 10}, 0.25, 1);
    EXPECT_EQ(m_kit.taskCount(), 0);
    EXPECT_FALSE(m_kit.isRunning());
}

TEST_F(AnimationKit, AWindowDeletedMidAnimationEndsItsMovesWithoutTouchingIt)
{
    // Turns null when the widget is deleted, which the test uses to confirm the deletion.
    QPointer<QWidget> window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setGeometry(100, 100, 300, 200);
    window->show();
    QWidget other;
    other.setGeometry(0, 0, 100, 100);

    m_kit.Animate(window, AKRect{100, 100, 300, 400}, 0.25, 1);
    m_kit.Animate(window, AKRect{100, 100, 300, 200}, 0.25, 1);
    m_kit.Animate(&other, AKRect{0, 0, 100, 300}, 0.25, 1);
    tickAfter(tick);
    tickAfter(tick);
    // Long enough for another frame, but well short of the 0.25 s, so both running moves are
    // unfinished when the window goes.
    tickAfter(40000);

    window->close();
    // WA_DeleteOnClose deletes through a deferred event, and no event loop runs here to deliver
    // it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window.isNull());

    // The deleted window's move ends, then the one that waited behind it; the other window's goes on.
    tickAfter(tick);
    // Still two chains: the move that waited has taken the place of the one that ended, and needs
    // a tick of its own to end as well.
    EXPECT_EQ(m_kit.taskCount(), 2);
    tickAfter(tick);
    EXPECT_EQ(m_kit.taskCount(), 1);
    EXPECT_TRUE(m_kit.isRunning());
    tickUntilIdle();
    EXPECT_EQ(other.geometry(), QRect(0, 0, 100, 300));
    EXPECT_FALSE(m_kit.isRunning());
}

TEST_F(AnimationKit, AMoveOfAGoneItemStillCompletes)
{
    TaskLog log;
    auto control = std::make_unique<QWidget>(&m_window);
    // Ten seconds, so only the loss of the control can end this move within the few ticks below.
    m_kit.Animate(control.get(), AKRect{0, 0, 10, 10}, 10, 1);
    m_kit.Run(recording(*control, 0, log));
    tickAfter(tick);
    // The control is also a child of m_window; deleting it here takes it out of the parent's list,
    // so it is not deleted twice.
    control.reset();
    // This tick ends the orphaned move, the next one starts and completes the recording task
    // behind it.
    tickAfter(tick);
    tickAfter(tick);
    // The chained task ran, and finished, without its item.
    EXPECT_EQ(log.completions.size(), 1u);
    EXPECT_FALSE(m_kit.isRunning());
}

TEST_F(AnimationKit, TasksCompareOnlyEqualToThemselves)
{
    TaskLog log;
    std::unique_ptr<RecordingTask> one = recording(m_window, 0, log);
    // Comparing with no task gives 1, with itself 0.
    EXPECT_EQ(one->Operator_Compare(nullptr), 1);
    EXPECT_EQ(one->Operator_Compare(one.get()), 0);
    // The identifier has ten digits and begins with 1.
    EXPECT_GE(one->UniqueID(), 1000000000);
    EXPECT_LE(one->UniqueID(), 1999999999);
}
