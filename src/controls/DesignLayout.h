#pragma once

#include <QFlags>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <initializer_list>
#include <vector>

class QWidget;

// Places a window's controls where they were designed: each at a fixed rectangle in the coordinates of
// the window's content, whatever widget holds it (a tab page, a panel), and anchored to the content's
// edges as it grows or shrinks. A control locked to the left and the right stretches with the width; one
// locked to the bottom alone keeps its distance to the bottom edge.
class DesignLayout : public QObject
{
    Q_OBJECT

public:
    enum class Lock
    {
        Left = 0x1,
        Top = 0x2,
        Right = 0x4,
        Bottom = 0x8,
    };
    Q_DECLARE_FLAGS(Locks, Lock)

    // The content's design size is what the rectangles are measured against.
    DesignLayout(QWidget& content, QSize designSize);
    ~DesignLayout() override;

    // Places control (a descendant of the content) at design; its place follows from now on.
    void place(QWidget* control, QRect design, Locks locks = Locks(Lock::Left) | Lock::Top);
    // Makes a control of type T in parent with its object name and places it.
    template <typename T>
    T* add(QWidget* parent, const QString& name, QRect design, Locks locks = Locks(Lock::Left) | Lock::Top)
    {
        auto* control = new T(parent);
        control->setObjectName(name);
        place(control, design, locks);
        return control;
    }
    // Widens a placed control to width where its text needs more room than its design gives, but never past
    // right, a design x coordinate; it never becomes narrower than its design.
    void widen(QWidget* control, int width, int right);
    // Follows a widget between the content and the controls (a tab widget's page stack): when it moves or
    // resizes, every control is placed anew.
    void follow(QWidget* holder);

    // Sets every control's geometry from its design and the content's size now.
    void apply();
    // Where a control designed at design goes for a content of the given size, in content coordinates.
    [[nodiscard]] static QRect placeFor(QRect design, Locks locks, QSize designSize, QSize contentSize);
    // Sets the order in which Tab walks the controls of a window to the order given.
    static void setTabChain(std::initializer_list<QWidget*> chain);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Placement
    {
        QPointer<QWidget> widget;
        QRect design;
        Locks locks;
    };

    QWidget& m_content;
    QSize m_designSize;
    std::vector<Placement> m_placements;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DesignLayout::Locks)
