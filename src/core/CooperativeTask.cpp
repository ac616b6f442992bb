/*
 * Runs work in slices from a single-shot timer with interval 0: Run() arms it, and next() does one
 * step and arms it again until step() returns true.
 */
#include "core/CooperativeTask.h"

#include <QTimer>

CooperativeTask::CooperativeTask(QObject* parent, int sliceMs) : QObject(parent), m_sliceMs(sliceMs)
{
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &CooperativeTask::next);
}

CooperativeTask::~CooperativeTask() = default;

void CooperativeTask::Run()
{
    if (m_running)
        return;
    m_running = true;
    m_finished = false;
    m_started = false;
    m_timer->start();
}

void CooperativeTask::Kill()
{
    m_running = false;
    m_timer->stop();
}

void CooperativeTask::next()
{
    if (!m_running)
        return;
    if (!m_started) {
        m_started = true;
        start();
        // start() and step() may call Kill(), so m_running is asked again after each.
        if (!m_running)
            return;
    }
    const bool done = step(QDeadlineTimer(m_sliceMs));
    if (!m_running)
        return;
    if (!done) {
        m_timer->start();
        return;
    }
    m_running = false;
    // Set before the signal, so that a slot can call Run() again.
    m_finished = true;
    emit finished();
}
