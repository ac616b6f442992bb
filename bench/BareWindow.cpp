/*
 * Opens the encrypted database on one thread while the window is built on another, then brings the
 * two together. The constructor arms two ways into open(), the last bus answer and a half-second
 * timer, and the first to arrive wins. open() takes over the connection and shows the window; the
 * callback given to m_watch then reports the showing and queues fill(), which loads the combo box
 * before the second report.
 */
#include "BareWindow.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFile>
#include <QFontMetrics>
#include <QStringList>
#include <QTimer>

#include "BuildSettings.h"

BareConnecting::BareConnecting(const QString& database)
{
    // The path is converted before the thread starts, so the thread works on its own copy. It
    // writes m_db and m_opened, which may therefore be read only after a join.
    m_thread = std::thread([this, file = database.toUtf8()] {
        const QByteArray key(BuildSettings::DatabaseKey);
        // The key is derived when the first page is read.
        m_opened = sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                   sqlite3_key(m_db, key.constData(), static_cast<int>(key.size())) == SQLITE_OK &&
                   sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
    });
}

BareConnecting::~BareConnecting()
{
    if (m_thread.joinable())
        m_thread.join();
    // A failed open can still leave a handle, which is closed here; after a successful take() the
    // pointer is null, and closing null does nothing.
    sqlite3_close_v2(m_db);
}

sqlite3* BareConnecting::take()
{
    if (m_thread.joinable())
        m_thread.join();
    sqlite3* const db = m_opened ? m_db : nullptr;
    // Clearing the pointer hands over ownership, so a second take() returns null. After a failure
    // the handle stays for the destructor.
    if (db != nullptr)
        m_db = nullptr;
    return db;
}

BareWindow::BareWindow(BareConnecting& connecting, std::function<void()> shown, std::function<void()> filled)
    : m_connecting(connecting),
      m_watch(QStringLiteral("bareWindow"), [this, shown = std::move(shown), filled = std::move(filled)] {
          shown();
          // The zero timer lets control return to the event loop before the rows are read, so the
          // reading does not hold up the showing just reported.
          QTimer::singleShot(0, &m_window, [this, filled] {
              fill();
              filled();
          });
      })
{
    askBus();
    static_cast<void>(QFontMetrics(QApplication::font()).height());
    m_window.setObjectName(QStringLiteral("bareWindow"));
    m_window.resize(585, 480);
    m_box = new QComboBox(&m_window);
    m_box->setEditable(true);
    m_box->setGeometry(158, 50, 269, 20);
    m_box->setModel(&m_rows);
    QTimer::singleShot(500, &m_window, [this] { open(); });
    // The count is zero here only if askBus() found no bus; otherwise the answers lead to open().
    if (m_questionsOpen == 0)
        QTimer::singleShot(0, &m_window, [this] { open(); });
}

BareWindow::~BareWindow()
{
    sqlite3_close_v2(m_db);
}

int BareWindow::rows() const
{
    return m_box->count();
}

void BareWindow::askBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    const auto ask = [&](const QString& method, const QVariantList& arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                           QStringLiteral("/org/freedesktop/DBus"),
                                                           QStringLiteral("org.freedesktop.DBus"), method);
        call.setArguments(arguments);
        // Both questions are counted before the event loop can deliver an answer, so the count
        // goes 2, 1, 0 and only the last answer opens. An error reply finishes its watcher too and
        // counts as an answer.
        ++m_questionsOpen;
        auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(call), &m_window);
        QObject::connect(answer, &QDBusPendingCallWatcher::finished, &m_window, [this](QDBusPendingCallWatcher* done) {
            done->deleteLater();
            if (--m_questionsOpen == 0)
                QTimer::singleShot(0, &m_window, [this] { open(); });
        });
    };
    ask(QStringLiteral("NameHasOwner"), {QStringLiteral("org.freedesktop.Notifications")});
    ask(QStringLiteral("ListActivatableNames"), {});
}

void BareWindow::open()
{
    // The timer and the bus answers can both arrive; the later one must not take the connection
    // again.
    if (m_shown)
        return;
    m_shown = true;
    // This blocks the window's thread for as long as the key derivation still needs.
    m_db = m_connecting.take();
    m_opened = m_db != nullptr;
    m_window.show();
}

void BareWindow::fill()
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT name, phone FROM addressbook", -1, &stmt, nullptr) != SQLITE_OK)
        return;
    QStringList rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const auto* phone = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        // A contact Maier0 with phone 0049151000000 becomes "Maier0 #0049151000000#". A NULL
        // column gives an empty text.
        rows.append(QString::fromUtf8(name) + QLatin1String(" #") + QString::fromUtf8(phone) + QLatin1Char('#'));
    }
    sqlite3_finalize(stmt);
    m_rows.setStringList(rows);
}
