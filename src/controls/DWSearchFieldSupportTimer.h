#pragma once

#include <QTimer>

class DWSearchFieldSupportInterface;

// The search field's caret timer: while started it changes the caret's phase every 800 ms.
class DWSearchFieldSupportTimer : public QTimer
{
    Q_OBJECT

public:
    static constexpr int PeriodMs = 800;

    DWSearchFieldSupportTimer(DWSearchFieldSupportInterface& caller, QObject* parent);
    ~DWSearchFieldSupportTimer() override;

    // The first tick comes one period after the start.
    void Start();
    void Stop();

private:
    void Action();

    DWSearchFieldSupportInterface& m_caller;
};
