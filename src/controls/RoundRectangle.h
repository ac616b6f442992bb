#pragma once

#include <QWidget>

// A white panel with a thin black border and rounded corners; it shows and hides the controls it holds
// together with itself.
class RoundRectangle : public QWidget
{
    Q_OBJECT

public:
    explicit RoundRectangle(QWidget* parent = nullptr);
    ~RoundRectangle() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
