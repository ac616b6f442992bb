/*
 * Reads and updates the table sent for the log window and the status refresh. newestFirst() loads
 * the rows to show, openMessageIds() names the messages worth asking about, and storeStatus()
 * writes an answer back to the rows with that message id. The readers and storeStatus() return
 * nothing when the database fails, which keeps a failure apart from an empty result.
 */
#include "messages/SentMessages.h"

#include "core/Database.h"
#include "core/Statement.h"

#include <QSet>

namespace SentMessages {

std::optional<std::vector<SentMessage>> newestFirst(Database& db)
{
    // Stepped here rather than read into a record set first: the log may hold tens of thousands of rows.
    Statement statement(db.handle(), QStringLiteral("SELECT id, date, time, gateway, receiver, text, status, "
                                                    "status_id, status_time FROM sent ORDER BY id DESC"));
    if (!statement.isValid())
        return std::nullopt;
    std::vector<SentMessage> rows;
    for (;;) {
        switch (statement.step()) {
        case Statement::Step::Row:
            // The values are placed by position, so the columns of the SELECT must keep the order
            // of the fields in SentMessage.
            rows.push_back({statement.value(0).toLongLong(), statement.text(1), statement.text(2), statement.text(3),
                            statement.text(4), statement.text(5), statement.text(6), statement.text(7),
                            statement.text(8)});
            break;
        case Statement::Step::Done:
            return rows;
        case Statement::Step::Error:
            // Rows read before the error are dropped; a caller never gets part of the log.
            return std::nullopt;
        }
    }
}

std::optional<QStringList> openMessageIds(Database& db)
{
    const std::optional<RecordSet> rows =
        db.select(QStringLiteral("SELECT status_id FROM sent WHERE (status IS NULL OR status = '' OR status = '100' OR "
                                 "status = '102') AND status_id IS NOT NULL AND status_id <> '' ORDER BY id"));
    if (!rows)
        return std::nullopt;
    QStringList ids;
    // Rows sharing a message id need one query, as its answer is stored in all of them. Ids A, B,
    // A give A, B, in the order of their first rows.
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

void indexMessageIds(Database& db)
{
    // The result is dropped on purpose: the index speeds up the lookups by status_id, which find
    // the same rows without it.
    static_cast<void>(db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS sent_status_id ON sent (status_id)")));
}

std::optional<QString> storeStatus(Database& db, const QString& messageId, const QString& status,
                                   const std::optional<QString>& statusTime)
{
    QString time;
    if (statusTime) {
        time = *statusTime;
    } else {
        // An answer without a time takes the date and time at which the message was logged, from
        // the row with the lowest id.
        const std::optional<RecordSet> sent = db.select(
            QStringLiteral("SELECT date, time FROM sent WHERE status_id = ? ORDER BY id LIMIT 1"), {messageId});
        if (!sent)
            return std::nullopt;
        time = sent->Field(0, QStringLiteral("date")) + QLatin1Char(' ') + sent->Field(0, QStringLiteral("time"));
    }
    // One statement: both columns of every row change together or not at all.
    if (!db.execute(QStringLiteral("UPDATE sent SET status = ?, status_time = ? WHERE status_id = ?"),
                    {status, time, messageId}))
        return std::nullopt;
    // The text as written, so that the caller can show it without reading the row again.
    return time;
}

} // namespace SentMessages
