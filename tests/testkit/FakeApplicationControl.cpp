#include "testkit/FakeApplicationControl.h"

#include <QApplication>

FakeApplicationControl::~FakeApplicationControl() = default;

void FakeApplicationControl::quit(int exitCode)
{
    ++m_count;
    if (m_exitCode)
        return;
    m_exitCode = exitCode;
    QApplication::closeAllWindows();
}
