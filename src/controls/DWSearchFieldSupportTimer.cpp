/*
 * Drives the caret's blinking with a repeating timer that calls ToggleChariot on its caller every
 * PeriodMs milliseconds between Start and Stop.
 */
#include "controls/DWSearchFieldSupportTimer.h"

#include "controls/DWSearchFieldSupportInterface.h"

DWSearchFieldSupportTimer::DWSearchFieldSupportTimer(DWSearchFieldSupportInterface& caller, QObject* parent)
    : QTimer(parent), m_caller(caller)
{
    setObjectName(QStringLiteral("EditTimer"));
    setInterval(PeriodMs);
    setSingleShot(false);
    connect(this, &QTimer::timeout, this, &DWSearchFieldSupportTimer::Action);
}

DWSearchFieldSupportTimer::~DWSearchFieldSupportTimer() = default;

void DWSearchFieldSupportTimer::Start()
{
    // On a timer that is already running, start() begins the interval anew.
    start();
}

void DWSearchFieldSupportTimer::Stop()
{
    stop();
}

void DWSearchFieldSupportTimer::Action()
{
    m_caller.ToggleChariot();
}
