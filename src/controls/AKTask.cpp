/*
 * Holds what animation tasks have in common: the start time, the item, an identifier and the chain
 * of waiting tasks, where each task owns the next. Kit starts a task, chains others behind it and
 * takes that chain over when it completes.
 */
#include "controls/AKTask.h"

#include "platform/Clock.h"

#include <QRandomGenerator>

namespace AKCore {

namespace {

// A leading 1 and nine random digits: as many as fit in a signed 32-bit number.
qint32 drawIdentifier()
{
    qint32 identifier = 1;
    for (int digit = 0; digit < 9; ++digit)
        identifier = identifier * 10 + static_cast<qint32>(QRandomGenerator::global()->bounded(10));
    return identifier;
}

} // namespace

AKTask::AKTask(QWidget& item, const Clock& clock) : m_clock(clock), m_item(&item), m_identifier(drawIdentifier()) {}

AKTask::~AKTask() = default;

void AKTask::Start()
{
    m_startTime = m_clock.microseconds();
    Started();
}

qint64 AKTask::RunTime() const
{
    if (!m_startTime)
        return 0;
    return m_clock.microseconds() - *m_startTime;
}

void AKTask::setNextTask(std::unique_ptr<AKTask> task)
{
    // Walking to the tail keeps the tasks in the order they were queued and drops none.
    AKTask* last = this;
    while (last->m_nextTask)
        last = last->m_nextTask.get();
    last->m_nextTask = std::move(task);
}

std::unique_ptr<AKTask> AKTask::takeNextTask()
{
    return std::move(m_nextTask);
}

int AKTask::Operator_Compare(const AKTask* other) const
{
    if (other == nullptr)
        return 1;
    return other->UniqueID() == m_identifier ? 0 : -1;
}

} // namespace AKCore
