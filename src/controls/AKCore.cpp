#include "controls/AKCore.h"

#include "controls/AKMoveTask.h"
#include "controls/AKTask.h"
#include "core/App.h"
#include "platform/Clock.h"

#include <QDebug>
#include <QTimer>
#include <QWidget>

namespace AKCore {

namespace {

constexpr int tickMilliseconds = 10;

} // namespace

AKRect CreateRect(int top, int left, int height, int width)
{
    return AKRect{left, top, width, height};
}

AKRect Bounds(const QWidget& item)
{
    const QRect geometry = item.geometry();
    return AKRect{geometry.x(), geometry.y(), geometry.width(), geometry.height()};
}

void setBounds(QWidget& item, const AKRect& rect)
{
    item.setGeometry(rect.Left, rect.Top, rect.Width, rect.Height);
}

double FramePeriod()
{
    return 1000000.0 / FPS;
}

Kit::Kit(const Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}

Kit::~Kit() = default;

Kit& Kit::of(App& app)
{
    if (Kit* kit = app.findChild<Kit*>(QString(), Qt::FindDirectChildrenOnly))
        return *kit;
    return *new Kit(app.platform().clock, &app);
}

void Kit::Animate(QWidget* windowOrControl, AKRect target, double seconds, int easing)
{
    std::unique_ptr<AKMoveTask> task = NewMoveTask(windowOrControl);
    if (!task)
        return;
    task->Duration = seconds;
    task->NewRect = target;
    task->EasingMethod = easing;
    Run(std::move(task));
}

std::unique_ptr<AKMoveTask> Kit::NewMoveTask(QWidget* window) const
{
    if (window == nullptr) {
        qWarning("AKTask must receive a non-nil item to animate.");
        return nullptr;
    }
    return std::make_unique<AKMoveTask>(*window, m_clock);
}

void Kit::Run(std::unique_ptr<AKTask> task)
{
    if (!task)
        return;
    Start();
    for (const std::unique_ptr<AKTask>& listed : m_tasks) {
        if (listed->Item() == task->Item()) {
            listed->setNextTask(std::move(task));
            return;
        }
    }
    m_tasks.push_back(std::move(task));
}

void Kit::tick()
{
    // A window's resize handler could end up here again; the passes below count on indices that only
    // they change.
    if (m_inTick)
        return;
    m_inTick = true;

    // Start and frame pass. Tasks that a frame's side effects add are visited in this pass too.
    for (std::size_t i = 0; i < m_tasks.size(); ++i) {
        AKTask* task = m_tasks[i].get();
        if (!task->HasStarted())
            task->Start();
        if (frameDue(*task)) {
            task->Perform(false);
            task->LastFrameTime = m_clock.microseconds();
        }
    }

    // Completion pass, from the last entry down, so that removing one keeps the rest where they are. A
    // task that Run appends now stands behind them all and starts in the next tick.
    for (std::size_t n = m_tasks.size(); n-- > 0;) {
        if (!m_tasks[n]->HasCompleted())
            continue;
        m_tasks[n]->Perform(true);
        std::unique_ptr<AKTask> done = std::move(m_tasks[n]);
        m_tasks.erase(m_tasks.begin() + static_cast<std::ptrdiff_t>(n));
        if (std::unique_ptr<AKTask> next = done->takeNextTask())
            Run(std::move(next));
        if (done->OnCompleteAction)
            done->OnCompleteAction(*done);
    }

    if (m_tasks.empty())
        Stop();
    m_inTick = false;
}

int Kit::taskCount() const
{
    return static_cast<int>(m_tasks.size());
}

void Kit::Start()
{
    if (m_animTimer != nullptr)
        return;
    m_animTimer = new QTimer(this);
    m_animTimer->setInterval(tickMilliseconds);
    connect(m_animTimer, &QTimer::timeout, this, &Kit::tick);
    m_animTimer->start();
}

void Kit::Stop()
{
    if (m_animTimer == nullptr)
        return;
    m_animTimer->stop();
    // This may run inside the timer's own timeout signal.
    m_animTimer->deleteLater();
    m_animTimer = nullptr;
}

bool Kit::frameDue(const AKTask& task) const
{
    if (!task.LastFrameTime)
        return true;
    return static_cast<double>(m_clock.microseconds() - *task.LastFrameTime) >= FramePeriod();
}

} // namespace AKCore
