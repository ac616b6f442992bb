#include "testkit/FakeApplicationControl.h"

#include <QCoreApplication>
#include <QMetaObject>

FakeApplicationControl::~FakeApplicationControl() = default;

void FakeApplicationControl::quit(int exitCode)
{
    ++m_count;
    if (m_exitCode)
        return;
    m_exitCode = exitCode;
    // QApplication's slot, reached through the meta-object so that this kit links no widget library; the suites
    // below the widgets run a QGuiApplication, which has no such slot and no widgets to close.
    QObject* application = QCoreApplication::instance();
    if (application->metaObject()->indexOfMethod("closeAllWindows()") >= 0)
        QMetaObject::invokeMethod(application, "closeAllWindows");
}
