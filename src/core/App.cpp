#include "core/App.h"

#include "core/AppWindows.h"
#include "core/Database.h"
#include "core/DatabaseBackup.h"
#include "core/DatabaseSchema.h"
#include "core/LocalizedText.h"
#include "core/MainWindowLink.h"
#include "core/MyGrowlMBS.h"
#include "core/PasswordHash.h"
#include "core/ReceiverNumber.h"
#include "core/Settings.h"
#include "core/VersionText.h"
#include "platform/ApplicationControl.h"
#include "platform/Dialogs.h"
#include "platform/SpecialFolders.h"

#include "BuildSettings.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The exit code of a start that ends on a database it cannot use.
constexpr int fatalDatabaseError = 1;

QString databaseFileIn(const SpecialFolders& folders)
{
    return QDir(folders.preferences()).filePath(QStringLiteral("net.kvelta.pref"));
}

} // namespace

App::App(Platform& platform, QUrl serviceBaseUrl, QObject* parent)
    : QObject(parent), m_platform(platform), m_serviceBaseUrl(std::move(serviceBaseUrl)),
      m_bugReportServer(MailServer::fromSetting(QString::fromUtf8(BuildSettings::BugReportServer))),
      m_DBprefs(std::make_unique<Database>(databaseFile(), Passphrase(BuildSettings::DatabaseKey))),
      m_settings(std::make_unique<Settings>(*m_DBprefs))
{
}

App::App(Platform& platform, QObject* parent)
    : App(platform, QUrl(QString::fromUtf8(BuildSettings::ServiceBaseUrl)), parent)
{
}

App::~App() = default;

AppWindows& App::windows() const
{
    Q_ASSERT(m_windows != nullptr);
    return *m_windows;
}

QString App::databaseFile() const
{
    return databaseFileIn(m_platform.folders);
}

Database::Connecting App::connectAhead(const SpecialFolders& folders)
{
    return Database::connectAhead(databaseFileIn(folders), Passphrase(BuildSettings::DatabaseKey));
}

QString App::dbMyContacts()
{
    return localizedText("App.dbMyContacts", QStringLiteral("All Contacts"));
}

void App::Event_Open()
{
    // A backup or restore killed midway left its temporary file beside the database.
    DatabaseBackup::removeLeftovers(databaseFile());
    Database& db = DBprefs();
    if (QFileInfo::exists(databaseFile())) {
        if (!db.connect()) {
            DisplayDatabaseError(false);
            quit(fatalDatabaseError);
            return;
        }
        // A start killed while it made the first database leaves a file without any table: it is
        // still a new database.
        if (DatabaseSchema::isEmpty(db)) {
            if (!DatabaseSchema::create(db, dbMyContacts(), VersionText())) {
                reportCreationFailure();
                return;
            }
            static_cast<void>(DatabaseSchema::createIndexes(db));
        } else {
            UpdateDB();
        }
    } else if (!CreateDBprefs()) {
        return;
    }
    if (m_quitRequested)
        return;
    LoadSettings();
}

bool App::CreateDBprefs()
{
    Database& db = DBprefs();
    // A file that create() did not make itself (one that another start made meanwhile) is not ours.
    const bool made = db.create();
    if (!made || !DatabaseSchema::create(db, dbMyContacts(), VersionText())) {
        // A half-made file would be taken for a database at the next start.
        db.close();
        if (made)
            QFile::remove(databaseFile());
        reportCreationFailure();
        return false;
    }
    static_cast<void>(DatabaseSchema::createIndexes(db));
    return true;
}

void App::reportCreationFailure()
{
    m_platform.dialogs.message(QStringLiteral("Database Error\n\nFehler beim Erstellen der Datenbank."));
    quit(fatalDatabaseError);
}

void App::DisplayDatabaseError(bool rollback)
{
    Database& db = DBprefs();
    m_platform.dialogs.message(QStringLiteral("Database Error: ") + QString::number(db.lastErrorCode()) +
                               QStringLiteral("\n\n") + db.lastErrorMessage());
    if (rollback)
        db.rollback();
}

void App::UpdateDB()
{
    const std::optional<QString> version = DatabaseSchema::fileVersion(DBprefs());
    if (!version) {
        DisplayDatabaseError(false);
        return;
    }
    const std::vector<DatabaseSchema::Step> steps = DatabaseSchema::stepsFor(*version, VersionText());
    for (const DatabaseSchema::Step step : steps) {
        bool ok = false;
        switch (step) {
        case DatabaseSchema::Step::From100to110:
            ok = UpdateDB_From_100to110();
            break;
        case DatabaseSchema::Step::From110to120:
            ok = UpdateDB_From_110to120();
            break;
        case DatabaseSchema::Step::From120to200:
            ok = UpdateDB_From_120to200();
            break;
        }
        if (!ok) {
            DisplayDatabaseError(false);
            return;
        }
    }
    // A file of a newer version is left as it is.
    if (!steps.empty() || version->compare(VersionText(), Qt::CaseInsensitive) == 0)
        static_cast<void>(DatabaseSchema::createIndexes(DBprefs()));
}

bool App::UpdateDB_From_100to110()
{
    return DatabaseSchema::runStep(DBprefs(), DatabaseSchema::Step::From100to110, dbMyContacts(), VersionText());
}

bool App::UpdateDB_From_110to120()
{
    return DatabaseSchema::runStep(DBprefs(), DatabaseSchema::Step::From110to120, dbMyContacts(), VersionText());
}

bool App::UpdateDB_From_120to200()
{
    return DatabaseSchema::runStep(DBprefs(), DatabaseSchema::Step::From120to200, dbMyContacts(), VersionText());
}

bool App::LoadSettings()
{
    if (!m_settings->load()) {
        DisplayDatabaseError(false);
        // Without settings nothing can open; a program without any window could only be killed.
        quit(fatalDatabaseError);
        return false;
    }
    // A damaged password could never be entered, and taking it for none would open what it guards.
    for (const auto& [column, value] : {std::pair{"user_password", m_settings->userPassword()},
                                        std::pair{"admin_password", m_settings->adminPassword()}}) {
        if (PasswordHash::form(value) == PasswordHash::Form::Broken) {
            m_platform.dialogs.message(QStringLiteral("Database Error: %1\n\nthe stored value of %2 is damaged")
                                           .arg(QString::number(SQLITE_CORRUPT), QLatin1String(column)));
            quit(fatalDatabaseError);
            return false;
        }
    }
    hashClearPasswords();
    // Without a start password the main window may open from here on.
    if (m_settings->userPassword().isEmpty())
        releaseNumbers();
    runStartupTail();
    return true;
}

void App::hashClearPasswords()
{
    // The clear values still work after a failure; the next start tries again.
    if (!m_settings->hashClearPasswords())
        DisplayDatabaseError(false);
}

void App::runStartupTail()
{
    if (m_settings->showAssistant()) {
        windows().showAssistantModal();
        if (m_quitRequested)
            return;
    }
    if (!m_settings->userPassword().isEmpty()) {
        windows().showStartPassword();
        return;
    }
    continueStartup();
}

void App::continueStartup()
{
    releaseNumbers();
    // The main window stands before an offered update opens over it.
    static_cast<void>(windows().mainWindow());
    if (m_settings->searchUpdates()) {
        windows().checkForUpdates();
        if (m_quitRequested)
            return;
    }
    windows().mainWindow().ReadPrice();
    windows().mainWindow().ReadGuthaben();
}

bool App::Event_HandleAppleEvent(const QString& eventClass, const QString& eventID, const QString& directParameter)
{
    Q_UNUSED(eventClass);
    if (eventID.compare(QLatin1String("odoc"), Qt::CaseInsensitive) != 0)
        return false;
    const QString number = ReceiverNumber::normalise(directParameter);
    if (m_holdNumbers)
        m_waitingNumber = number;
    else
        showReceiver(number);
    return true;
}

void App::releaseNumbers()
{
    m_holdNumbers = false;
    if (!m_waitingNumber)
        return;
    const QString number = *m_waitingNumber;
    m_waitingNumber.reset();
    showReceiver(number);
}

void App::showReceiver(const QString& number)
{
    if (m_quitRequested)
        return;
    MainWindowLink& window = windows().mainWindow();
    window.setReceiver(number);
    window.bringToFront();
}

void App::quit(int exitCode)
{
    if (m_quitRequested)
        return;
    m_quitRequested = true;
    m_platform.application.quit(exitCode);
}
