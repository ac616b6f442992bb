#pragma once

#include <QImage>
#include <QWidget>

// A round "?" button drawn from pictures. Only the dark part of its mask is clickable, so a press on
// the corners around the round button is not a click. It raises Action when a press that began on the
// button is released while the pointer is still over it.
class HelpButton : public QWidget
{
    Q_OBJECT

public:
    enum class Look
    {
        Normal,
        Pushed,
        Disabled
    };

    explicit HelpButton(QWidget* parent = nullptr);
    ~HelpButton() override;

    // Drawn active again (its window became active); a hidden button stays hidden.
    void Activate();
    // Drawn with the disabled picture (its window became inactive); clicks still count.
    void Deactivate();
    // A click from code: shows the pushed picture while Action runs. Nothing on a disabled button.
    void push();

    // The picture the button shows now.
    [[nodiscard]] Look look() const;
    // Whether the point (in the button's coordinates) lies on the button.
    [[nodiscard]] bool isOnButton(QPoint point) const;
    // A point is on the button where the mask's pixel is dark: red, green and blue each below 100. A
    // point outside the mask, or no mask at all, is not.
    [[nodiscard]] static bool maskHit(const QImage& mask, QPoint point);

    [[nodiscard]] QSize sizeHint() const override;

signals:
    void Action();
    // A press at x, y; a connected handler that returns true takes the press: the button then neither
    // shows it nor raises Action, and hands its drag and release on through MouseDrag and MouseUp. Only a
    // direct connection can answer; with none the button keeps the press.
    bool MouseDown(int x, int y);
    // Raised once, when the button is first shown, its pictures and mask ready.
    void Open();
    void MouseDrag(int x, int y);
    void MouseUp(int x, int y);

protected:
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setButtonDown(bool down);

    QImage m_normal;
    QImage m_pushed;
    QImage m_disabled;
    QImage m_clickMask;
    bool m_buttonDown = false;
    bool m_activated = false;
    // The owner took the current press: its drag and release go to the owner.
    bool m_mouseDownOverride = false;
    // Qt sends move and release to this widget even for a press it ignored; only a taken press counts.
    bool m_pressTaken = false;
    bool m_opened = false;
};
