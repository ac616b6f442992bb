#include "app/ProgramStart.h"

#include "app/SingleInstance.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTimer>

ProgramStart::ProgramStart(StandardFolders& folders, Database::Connecting database, const SessionBus::Choice& bus,
                           SingleInstance& instance, const QUrl& serviceBaseUrl, std::optional<QString> number)
    : m_fileDialogs(folders), m_bus(bus), m_platform{m_dialogs, m_fileDialogs, m_urlOpener, folders,
                                                     m_clock,   m_control,     m_notifier,  m_systemInformation},
      m_app(m_platform, serviceBaseUrl), m_windows(m_app), m_number(std::move(number))
{
    QObject::connect(&m_sessionBus, &SessionBus::answered, &m_notifier, &FreedesktopNotifier::useBus);
    // The notifications' connection is made in Qt's connection thread, where the window's thread waits whenever Qt's
    // own parts (the accessibility bridge, the global menu) use the bus: it begins once the event loop runs, after
    // they have made their start.
    QTimer::singleShot(0, &m_app, [this] { m_sessionBus.start(m_bus); });
    m_app.DBprefs().takeOver(std::move(database));
    // The first text measured loads the font configuration, which takes about as long as building the main window:
    // loaded now, it overlaps the key derivation, which is still running on its thread.
    static_cast<void>(QFontMetrics(QApplication::font()).height());
    // The main window is built now as well, while the key is derived: it needs neither the settings nor the
    // database, and opens, in its place and with the settings read, once the start gets there.
    m_windows.prepareMainWindow();
    // A program that is handed a number comes forward with it, as one that is started again does.
    QObject::connect(&instance, &SingleInstance::numberReceived, &m_app, [this](const QString& received) {
        m_app.Event_HandleAppleEvent(QStringLiteral("aevt"), QStringLiteral("odoc"), received);
        m_windows.raiseFront();
    });
    QObject::connect(&instance, &SingleInstance::activationRequested, &m_app, [this] { m_windows.raiseFront(); });
    // The start waits for the bus's first answer about the notification service, or half a second at most,
    // so that the main window knows whether notifications can be shown; a bus that did not answer the start's look
    // gives none so soon.
    if (m_bus.found.state != SessionBus::State::Answering) {
        QTimer::singleShot(0, &m_app, [this] { open(); });
    } else {
        QObject::connect(&m_notifier, &FreedesktopNotifier::probed, &m_app,
                         [this] { QTimer::singleShot(0, &m_app, [this] { open(); }); });
        QTimer::singleShot(500, &m_app, [this] { open(); });
    }
}

void ProgramStart::open()
{
    if (m_opened)
        return;
    m_opened = true;
    m_app.Event_Open();
    if (m_number)
        m_app.Event_HandleAppleEvent(QStringLiteral("aevt"), QStringLiteral("odoc"), *m_number);
}
