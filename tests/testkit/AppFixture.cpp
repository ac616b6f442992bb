#include "testkit/AppFixture.h"

#include "core/MainWindowLink.h"
#include "testkit/Windows.h"

AppFixture::AppFixture() : AppFixture(QUrl(QStringLiteral("http://127.0.0.1:9"))) {}

AppFixture::AppFixture(const QUrl& serviceBaseUrl) : m_app(m_test.platform, serviceBaseUrl) {}

AppFixture::~AppFixture()
{
    closeAllWindows();
}

void AppFixture::TearDown()
{
    closeAllWindows();
}

QWidget& AppFixture::mainWindow()
{
    return dynamic_cast<QWidget&>(m_windows.mainWindow());
}
