#include "core/SentMessages.h"

#include "core/Database.h"

#include <QLocale>
#include <QSet>

#include <sqlcipher/sqlite3.h>

#include <memory>

SentMessages::SentMessages(Database& db) : m_db(db) {}

std::optional<SentRows> SentMessages::newestFirst() const
{
    // The log is read once from end to end with SQLite's own small page cache: the rows keep every text, and
    // decrypted pages kept beside them would take as much fresh memory again (at tens of thousands of messages,
    // the opening's largest cost after the reading itself).
    static_cast<void>(m_db.useLargePageCache(false));
    std::optional<SentRows> rows = readNewestFirst();
    static_cast<void>(m_db.useLargePageCache(true));
    return rows;
}

std::optional<SentRows> SentMessages::readNewestFirst() const
{
    // Stepped through SQLite itself: each row's texts go from SQLite's UTF-8 straight into the rows' blocks,
    // without a string or an allocation per row on the way.
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(m_db.handle(),
                           "SELECT id, date, time, gateway, receiver, text, status, status_id, status_time FROM sent "
                           "ORDER BY id DESC",
                           -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return std::nullopt;
    }
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    SentRows rows;
    SentRows::Texts texts;
    for (;;) {
        switch (sqlite3_step(raw)) {
        case SQLITE_ROW:
            for (int field = 0; field < SentRows::FieldCount; ++field) {
                // NULL gives no pointer, and so a null view: the rows keep it apart from the empty text.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, field + 1));
                texts[static_cast<size_t>(field)] =
                    QByteArrayView(text, text != nullptr ? sqlite3_column_bytes(raw, field + 1) : 0);
            }
            rows.append(sqlite3_column_int64(raw, 0), texts);
            break;
        case SQLITE_DONE:
            return rows;
        default:
            return std::nullopt;
        }
    }
}

std::optional<QStringList> SentMessages::openMessageIds() const
{
    const std::optional<RecordSet> rows = m_db.select(
        QStringLiteral("SELECT status_id FROM sent WHERE (status IS NULL OR status = '' OR status = '100' OR "
                       "status = '102') AND status_id IS NOT NULL AND status_id <> '' ORDER BY id"));
    if (!rows)
        return std::nullopt;
    QStringList ids;
    QSet<QString> seen;
    for (int row = 0; row < rows->RecordCount(); ++row) {
        const QString id = rows->Field(row, 0);
        if (!seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
        }
    }
    return ids;
}

bool SentMessages::append(const QDateTime& answered, const Row& row)
{
    return m_db.execute(
        QStringLiteral("INSERT INTO sent (date, time, gateway, receiver, text, status_id) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        {dateText(answered.date()), timeText(answered.time()), row.gateway, row.receiver, row.text, row.status_id});
}

std::optional<QString> SentMessages::storeStatus(const QString& messageId, const QString& status,
                                                 const std::optional<QString>& statusTime)
{
    QString time;
    if (statusTime) {
        time = *statusTime;
    } else {
        const std::optional<RecordSet> sent = m_db.select(
            QStringLiteral("SELECT date, time FROM sent WHERE status_id = ? ORDER BY id LIMIT 1"), {messageId});
        if (!sent)
            return std::nullopt;
        time = sent->Field(0, QStringLiteral("date")) + QLatin1Char(' ') + sent->Field(0, QStringLiteral("time"));
    }
    // One statement: both columns of every row change together or not at all.
    if (!m_db.execute(QStringLiteral("UPDATE sent SET status = ?, status_time = ? WHERE status_id = ?"),
                      {status, time, messageId}))
        return std::nullopt;
    return time;
}

QString SentMessages::dateText(QDate date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString SentMessages::timeText(QTime time)
{
    return QLocale().toString(time, QLocale::ShortFormat);
}
