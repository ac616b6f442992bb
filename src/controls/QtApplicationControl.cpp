#include "controls/QtApplicationControl.h"

#include <QApplication>

QtApplicationControl::~QtApplicationControl() = default;

void QtApplicationControl::quit(int exitCode)
{
    // Closing the windows runs their close handlers, which may ask to quit again.
    if (m_quitting)
        return;
    m_quitting = true;
    QApplication::closeAllWindows();
    QCoreApplication::exit(exitCode);
}
