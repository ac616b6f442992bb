/*
 * Keeps controls at their designed rectangles by computing every geometry afresh from the design
 * and the content's present size, so repeated resizes add up no error. Placing a control only
 * records it; widgets move when apply runs, whether called directly, by widen, or by the event
 * filter on the content and the followed holders.
 */
#include "controls/DesignLayout.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

DesignLayout::DesignLayout(QWidget& content, QSize designSize)
    : QObject(&content), m_content(content), m_designSize(designSize)
{
    m_content.installEventFilter(this);
}

DesignLayout::~DesignLayout() = default;

void DesignLayout::place(QWidget* control, QRect design, Locks locks)
{
    Q_ASSERT(control != nullptr && m_content.isAncestorOf(control));
    m_placements.push_back({control, design, locks});
}

void DesignLayout::widen(QWidget* control, int width, int right)
{
    for (Placement& placement : m_placements) {
        if (placement.widget.data() != control)
            continue;
        // Taking the larger value keeps clamp's bounds in order even if right lies inside the
        // design. At x 10, width 80 and right 120, room is 110: a wish for 150 gives 110, one for
        // 60 stays 80.
        const int room = std::max(placement.design.width(), right - placement.design.x());
        placement.design.setWidth(std::clamp(width, placement.design.width(), room));
    }
    apply();
}

void DesignLayout::follow(QWidget* holder)
{
    holder->installEventFilter(this);
}

void DesignLayout::setTabChain(std::initializer_list<QWidget*> chain)
{
    QWidget* previous = nullptr;
    for (QWidget* next : chain) {
        if (previous != nullptr)
            QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

QRect DesignLayout::placeFor(QRect design, Locks locks, QSize designSize, QSize contentSize)
{
    // Negative when the content is smaller than its design. Growing from 400 to 500 gives 100: a
    // control locked left and right widens from 80 to 180, one locked right alone moves from x 300
    // to 400.
    const int growX = contentSize.width() - designSize.width();
    const int growY = contentSize.height() - designSize.height();
    QRect place = design;
    if (locks.testFlag(Lock::Right)) {
        if (locks.testFlag(Lock::Left))
            place.setWidth(place.width() + growX);
        else
            place.translate(growX, 0);
    }
    if (locks.testFlag(Lock::Bottom)) {
        if (locks.testFlag(Lock::Top))
            place.setHeight(place.height() + growY);
        else
            place.translate(0, growY);
    }
    return place;
}

void DesignLayout::apply()
{
    const QSize contentSize = m_content.size();
    for (const Placement& placement : m_placements) {
        // Null once the control has been deleted; its entry stays in the list and is passed over.
        QWidget* widget = placement.widget.data();
        if (widget == nullptr)
            continue;
        // setGeometry counts from the parent, the design from the content. Under a page at (10,
        // 30), a design position of (50, 50) becomes (40, 20).
        const QPoint origin = widget->parentWidget()->mapTo(&m_content, QPoint(0, 0));
        widget->setGeometry(placeFor(placement.design, placement.locks, m_designSize, contentSize).translated(-origin));
    }
}

bool DesignLayout::eventFilter(QObject* watched, QEvent* event)
{
    // A moved holder changes the origin that apply subtracts, so moves matter as much as resizes.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        apply();
    return QObject::eventFilter(watched, event);
}
