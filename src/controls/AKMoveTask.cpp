#include "controls/AKMoveTask.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace AKCore {

namespace {

// Taken in 64 bits and clamped, so that the difference of two extreme bounds cannot overflow.
qint32 difference(qint32 to, qint32 from)
{
    const qint64 value = static_cast<qint64>(to) - static_cast<qint64>(from);
    return static_cast<qint32>(
        std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

} // namespace

AKMoveTask::AKMoveTask(QWidget& item, const Clock& clock) : AKTask(item, clock), NewRect(Bounds(item)) {}

AKMoveTask::AKMoveTask(QWidget& item, const AKRect& rect, double seconds, int easing, const Clock& clock)
    : AKTask(item, clock), Duration(seconds), EasingMethod(easing), NewRect(rect)
{
}

AKMoveTask::~AKMoveTask() = default;

void AKMoveTask::Perform(bool final)
{
    QWidget* item = Item();
    if (item == nullptr)
        return;
    const double d = durationMicroseconds();
    const double t = static_cast<double>(RunTime());
    // With no time to spread over, or the time up, the curve has nothing left to add: the frame shows the
    // end (the equations would divide by zero or run past it).
    if (final || d <= 0 || t >= d) {
        setBounds(*item, NewRect);
        return;
    }
    AKRect frame;
    frame.Left = easedField(m_startRect.Left, NewRect.Left, t, d);
    frame.Top = easedField(m_startRect.Top, NewRect.Top, t, d);
    frame.Width = easedField(m_startRect.Width, NewRect.Width, t, d);
    frame.Height = easedField(m_startRect.Height, NewRect.Height, t, d);
    setBounds(*item, frame);
}

bool AKMoveTask::HasCompleted() const
{
    if (Item() == nullptr)
        return true;
    return static_cast<double>(RunTime()) >= durationMicroseconds();
}

AKRect AKMoveTask::GetCurrentRect() const
{
    if (QWidget* item = Item())
        return Bounds(*item);
    return AKRect{};
}

AKRect AKMoveTask::Delta() const
{
    return AKRect{difference(NewRect.Left, m_startRect.Left), difference(NewRect.Top, m_startRect.Top),
                  difference(NewRect.Width, m_startRect.Width), difference(NewRect.Height, m_startRect.Height)};
}

void AKMoveTask::SetRectNow(const AKRect& rect)
{
    if (QWidget* item = Item())
        setBounds(*item, rect);
}

void AKMoveTask::Started()
{
    m_startRect = GetCurrentRect();
}

double AKMoveTask::durationMicroseconds() const
{
    const double d = Duration * 1000000.0;
    return std::isfinite(d) && d > 0 ? d : 0.0;
}

qint32 AKMoveTask::easedField(qint32 start, qint32 target, double t, double d) const
{
    const double b = start;
    const double c = static_cast<double>(target) - b;
    const double value = getEaseValue(EasingMethod, t, b, c, d);
    // Converting a value that no qint32 holds is undefined: such a frame shows the target instead, and
    // out-of-range values stop at the range's ends.
    if (!std::isfinite(value))
        return target;
    if (value <= static_cast<double>(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    if (value >= static_cast<double>(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    return static_cast<qint32>(value);
}

} // namespace AKCore
