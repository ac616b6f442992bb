#pragma once

#include "core/Database.h"
#include "core/Settings.h"
#include "platform/MailServer.h"
#include "platform/Platform.h"

#include <QObject>
#include <QUrl>

#include <memory>
#include <optional>

class AppWindows;
class MyGrowlMBS;
class SpecialFolders;

// The application object: owns the database for the whole run, holds the settings, and runs the
// start-up. Every window reaches the database, the settings, the platform and the other windows
// through it.
class App : public QObject
{
    Q_OBJECT

public:
    // The gateway and the update check talk to serviceBaseUrl; tests pass a loopback address.
    App(Platform& platform, QUrl serviceBaseUrl, QObject* parent = nullptr);
    explicit App(Platform& platform, QObject* parent = nullptr);
    ~App() override;

    [[nodiscard]] Platform& platform() const { return m_platform; }
    [[nodiscard]] const QUrl& serviceBaseUrl() const { return m_serviceBaseUrl; }
    // The mail server that takes bug reports, from the build setting; tests set one on loopback.
    [[nodiscard]] const MailServer& bugReportServer() const { return m_bugReportServer; }
    void setBugReportServer(const MailServer& server) { m_bugReportServer = server; }
    [[nodiscard]] Database& DBprefs() const { return *m_DBprefs; }
    // The settings of the run, read by the start-up; windows that show a consequence of a setting follow
    // its changed().
    [[nodiscard]] Settings& settings() { return *m_settings; }
    [[nodiscard]] const Settings& settings() const { return *m_settings; }
    // The program's windows; the start-up sets them before the first event.
    void setWindows(AppWindows& windows) { m_windows = &windows; }
    [[nodiscard]] AppWindows& windows() const;
    // The live database file, "net.kvelta.pref" in the preferences folder.
    [[nodiscard]] QString databaseFile() const;
    // Begins connecting to the live database of these folders on a thread of its own, before the App exists: the
    // key derivation then runs while the program sets up. An App made later takes it over with
    // DBprefs().takeOver(), and its start-up connects through it.
    [[nodiscard]] static Database::Connecting connectAhead(const SpecialFolders& folders);

    // Name of group 1, the group of all contacts.
    [[nodiscard]] static QString dbMyContacts();

    // The current link to the desktop's notification service; none until the main window makes one for
    // notifications that are on, or the preferences open.
    std::unique_ptr<MyGrowlMBS> GrowlMac;
    // Whether the desktop notification service could be reached, once; it stays true for the run.
    bool GrowlAvailable = false;

    // The start-up: opens, creates or upgrades the database, loads the settings and runs the rest.
    void Event_Open();

    // A phone number handed over by another program, with the event's class and id: an "odoc" event
    // (any case) puts the number, normalised, into the main window's receiver box and counts as
    // handled; any other event is left alone (false). Until the start-up has got past the start
    // password, the number waits, and no main window opens for it.
    bool Event_HandleAppleEvent(const QString& eventClass, const QString& eventID, const QString& directParameter);

    // Creates the database file with its tables and first rows; on failure reports, removes what
    // was made and quits.
    bool CreateDBprefs();
    // "Database Error: ", the code, an empty line and the database's message.
    void DisplayDatabaseError(bool rollback);
    // Brings an older file to the current schema; reports and stops at the first failing step.
    void UpdateDB();
    bool UpdateDB_From_100to110();
    bool UpdateDB_From_110to120();
    bool UpdateDB_From_120to200();
    // Reads the settings row, stores clear-text passwords of older versions as digests, and on
    // success runs the rest of the start-up. Unreadable settings or a damaged stored password end
    // the program.
    bool LoadSettings();

    // Ends the program (windows close first). Once asked, the start-up runs no further step. A start
    // that ends on a database it cannot use ends with a code other than 0.
    void quit(int exitCode = 0);
    [[nodiscard]] bool quitRequested() const { return m_quitRequested; }

    // The end of the start-up, also run by the start password prompt once the right password was
    // entered: the update check when it is on, then the route prices and the credit.
    void continueStartup();

private:
    // "Fehler beim Erstellen der Datenbank." and the end of the program.
    void reportCreationFailure();
    void runStartupTail();
    void hashClearPasswords();
    // The start-up may open the main window from now on: a waiting number goes into it.
    void releaseNumbers();
    void showReceiver(const QString& number);

    Platform& m_platform;
    QUrl m_serviceBaseUrl;
    MailServer m_bugReportServer;
    std::unique_ptr<Database> m_DBprefs;
    std::unique_ptr<Settings> m_settings;
    AppWindows* m_windows = nullptr;
    bool m_quitRequested = false;
    bool m_holdNumbers = true;
    std::optional<QString> m_waitingNumber;
};
