/*
 * Closes the application's windows, then carries out the deletions still queued.
 */
#include "testkit/Windows.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

void closeAllWindows()
{
    QApplication::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
