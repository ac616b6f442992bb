#pragma once

#include <QDeadlineTimer>
#include <QObject>

class QTimer;

// Background work on the event loop: the work is done in steps of a few milliseconds each, and between two
// steps the loop handles input, drawing and timers, so the window stays responsive and no other thread is
// involved. A task belongs to its window (its parent) and ends with it.
class CooperativeTask : public QObject
{
    Q_OBJECT

public:
    // sliceMs: how long one step works before the loop gets its turn again.
    explicit CooperativeTask(QObject* parent = nullptr, int sliceMs = 10);
    ~CooperativeTask() override;

    // Starts the work at the next pass of the event loop; returns at once. A running task is not restarted.
    void Run();
    // Stops the work before its next step; a step never runs half.
    void Kill();
    [[nodiscard]] bool isRunning() const { return m_running; }
    [[nodiscard]] bool hasFinished() const { return m_finished; }

signals:
    // The work is done (not raised when it was killed).
    void finished();

protected:
    // Called once before the first step.
    virtual void start() {}
    // Does work until the deadline has passed, then returns; true when all work is done.
    [[nodiscard]] virtual bool step(const QDeadlineTimer& deadline) = 0;

private:
    void next();

    QTimer* m_timer = nullptr;
    int m_sliceMs;
    bool m_running = false;
    bool m_started = false;
    bool m_finished = false;
};
