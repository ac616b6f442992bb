#include "BareWindow.h"

#include <sqlcipher/sqlite3.h>

#include <QComboBox>
#include <QFile>
#include <QStringList>

#include "BuildSettings.h"

BareWindow::BareWindow(const QString& database, std::function<void()> shown, std::function<void()> filled)
    : m_watch(QStringLiteral("bareWindow"), [this, shown = std::move(shown), filled = std::move(filled)] {
          shown();
          QTimer::singleShot(0, &m_window, [this, filled] {
              fill();
              filled();
          });
      })
{
    const QByteArray file = database.toUtf8();
    const QByteArray key(BuildSettings::DatabaseKey);
    // The key is derived when the first page is read.
    m_opened = sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
               sqlite3_key(m_db, key.constData(), static_cast<int>(key.size())) == SQLITE_OK &&
               sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
    m_window.setObjectName(QStringLiteral("bareWindow"));
    m_window.resize(585, 480);
    m_box = new QComboBox(&m_window);
    m_box->setEditable(true);
    m_box->setGeometry(158, 50, 269, 20);
    m_box->setModel(&m_rows);
    m_window.show();
}

BareWindow::~BareWindow()
{
    sqlite3_close_v2(m_db);
}

int BareWindow::rows() const
{
    return m_box->count();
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
        rows.append(QString::fromUtf8(name) + QLatin1String(" #") + QString::fromUtf8(phone) + QLatin1Char('#'));
    }
    sqlite3_finalize(stmt);
    m_rows.setStringList(rows);
}
