#pragma once

#include <QPointer>
#include <QWidget>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

class Clock;

namespace AKCore {

class AKTask;

// Called with a task when it has drawn its last frame.
using AKCompletionDelegate = std::function<void(AKTask&)>;

// One animation of one window or control, run by the kit until it completes. The item is watched, not
// owned: once it is deleted the task ends without touching it.
class AKTask
{
public:
    virtual ~AKTask();
    AKTask(const AKTask&) = delete;
    AKTask& operator=(const AKTask&) = delete;

    // Takes the start time, then lets the subclass take its start values.
    void Start();
    [[nodiscard]] bool HasStarted() const { return m_startTime.has_value(); }
    // Clock reading at the start, in microseconds; 0 before the start.
    [[nodiscard]] qint64 StartTime() const { return m_startTime.value_or(0); }
    // Microseconds since the start; 0 before the start.
    [[nodiscard]] qint64 RunTime() const;

    // The first task waiting behind this one, or null.
    [[nodiscard]] AKTask* NextTask() const { return m_nextTask.get(); }
    // Puts task at the end of the chain that begins here.
    void setNextTask(std::unique_ptr<AKTask> task);
    // Hands over the chain behind this task, leaving none.
    [[nodiscard]] std::unique_ptr<AKTask> takeNextTask();

    // The animated window or control; null once it has been deleted.
    [[nodiscard]] QWidget* Item() const { return m_item.data(); }

    // Draws one frame; final asks for the last one, which lands exactly on the end.
    virtual void Perform(bool final) = 0;
    [[nodiscard]] virtual bool HasCompleted() const = 0;

    // 1 against no task, 0 against a task with the same identifier, -1 otherwise.
    [[nodiscard]] int Operator_Compare(const AKTask* other) const;
    [[nodiscard]] qint32 UniqueID() const { return m_identifier; }

    // Clock reading just after the latest frame; none before the first frame. Written by the kit.
    std::optional<qint64> LastFrameTime;
    AKCompletionDelegate OnCompleteAction;

protected:
    AKTask(QWidget& item, const Clock& clock);

    // Raised by Start, after the start time is taken.
    virtual void Started() {}
    [[nodiscard]] const Clock& clock() const { return m_clock; }

private:
    const Clock& m_clock;
    std::optional<qint64> m_startTime;
    std::unique_ptr<AKTask> m_nextTask;
    QPointer<QWidget> m_item;
    qint32 m_identifier = 0;
};

} // namespace AKCore
