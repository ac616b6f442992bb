#include "settings/winAssisistent.h"

#include "core/App.h"
#include "core/AppWindows.h"
#include "core/MainWindowLink.h"

#include <QCloseEvent>

winAssisistent::winAssisistent(App& app) : m_app(app)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("winAssisistent"));
    setWindowTitle(QStringLiteral("Kvelta"));
    resize(600, 420);
}

winAssisistent::~winAssisistent() = default;

void winAssisistent::ShowModal()
{
    exec();
}

void winAssisistent::Show()
{
    show();
    raise();
    activateWindow();
}

void winAssisistent::closeEvent(QCloseEvent* event)
{
    Event_Close();
    QDialog::closeEvent(event);
}

void winAssisistent::done(int result)
{
    Event_Close();
    QDialog::done(result);
}

void winAssisistent::Event_Close()
{
    // Closing by the frame and by a button both end here; the requests go out once.
    if (m_closed || m_app.quitRequested())
        return;
    m_closed = true;
    m_app.windows().mainWindow().ReadPrice();
    m_app.windows().mainWindow().ReadGuthaben();
}
