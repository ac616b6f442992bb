#pragma once

#include "controls/AKCore.h"
#include "controls/AKTask.h"

namespace AKCore {

// Moves and resizes one window or control from its bounds at the start to NewRect over Duration
// seconds along easing curve EasingMethod; the last frame puts it exactly on NewRect.
class AKMoveTask : public AKTask
{
public:
    // The target is the item's current bounds; no duration.
    AKMoveTask(QWidget& item, const Clock& clock);
    AKMoveTask(QWidget& item, const AKRect& rect, double seconds, int easing, const Clock& clock);
    ~AKMoveTask() override;

    void Perform(bool final) override;
    [[nodiscard]] bool HasCompleted() const override;

    // The item's bounds now; all zero once it is gone.
    [[nodiscard]] AKRect GetCurrentRect() const;
    // The item's bounds at the start; all zero before it.
    [[nodiscard]] AKRect OriginalRect() const { return m_startRect; }
    // NewRect minus the start bounds, field by field.
    [[nodiscard]] AKRect Delta() const;
    void SetRectNow(const AKRect& rect);

    // Seconds; a value that is not a finite number of at least 0 counts as 0.
    double Duration = 0;
    qint32 EasingMethod = 0;
    AKRect NewRect;

protected:
    void Started() override;

private:
    [[nodiscard]] double durationMicroseconds() const;
    [[nodiscard]] qint32 easedField(qint32 start, qint32 target, double t, double d) const;

    AKRect m_startRect;
};

} // namespace AKCore
