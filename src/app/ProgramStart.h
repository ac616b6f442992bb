#pragma once

#include "app/WindowDirectory.h"
#include "controls/QtApplicationControl.h"
#include "controls/QtDialogs.h"
#include "controls/QtFileDialogs.h"
#include "core/App.h"
#include "core/Database.h"
#include "platform/FreedesktopNotifier.h"
#include "platform/Platform.h"
#include "platform/ProcSystemInformation.h"
#include "platform/QtTranslation.h"
#include "platform/QtUrlOpener.h"
#include "platform/SessionBus.h"
#include "platform/StandardFolders.h"
#include "platform/SystemClock.h"

#include <QString>
#include <QUrl>

#include <optional>

class SingleInstance;

// The program from its application object on, as main() starts it: the real seams, the application on the
// database whose connection was begun ahead, its windows, the requests of later starts, and the first opening
// once the session bus has said whether notifications can be shown (half a second at most; at once where the bus
// did not answer the start's look). Made after the QApplication; the opening comes on the event loop.
class ProgramStart
{
public:
    ProgramStart(StandardFolders& folders, Database::Connecting database, const SessionBus::Choice& bus,
                 SingleInstance& instance, const QUrl& serviceBaseUrl, std::optional<QString> number);
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;

    [[nodiscard]] App& app() { return m_app; }

private:
    void open();

    // Qt's own dialogs and buttons speak the desktop's language, as the system's do.
    const QtTranslation m_qtTexts;
    QtDialogs m_dialogs;
    QtFileDialogs m_fileDialogs;
    QtUrlOpener m_urlOpener;
    SystemClock m_clock;
    QtApplicationControl m_control;
    // Notifications are unavailable until the session bus has answered, which it may never do.
    FreedesktopNotifier m_notifier{QStringLiteral("Kvelta")};
    SessionBus m_sessionBus;
    const SessionBus::Choice m_bus;
    ProcSystemInformation m_systemInformation;
    Platform m_platform;
    App m_app;
    WindowDirectory m_windows;
    std::optional<QString> m_number;
    bool m_opened = false;
};
