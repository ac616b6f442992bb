#pragma once

#include <QTimer>
#include <QWidget>

// A small spinning wheel that says "work is going on": it turns while it is shown and enabled, and
// stands still (and costs nothing) otherwise.
class ProgressWheel : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressWheel(QWidget* parent = nullptr);
    ~ProgressWheel() override;

    [[nodiscard]] bool isSpinning() const { return m_timer.isActive(); }
    // The spoke drawn darkest, 0 to spokes - 1; it moves on by one at every step.
    [[nodiscard]] int phase() const { return m_phase; }

    static constexpr int spokes = 12;
    static constexpr int stepMs = 80;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void follow();

    QTimer m_timer;
    int m_phase = 0;
};
