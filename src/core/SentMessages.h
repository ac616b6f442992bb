#pragma once

#include "core/SentRows.h"

#include <QString>
#include <QStringList>

#include <optional>

class Database;

// The table sent: the log of messages the gateway accepted, as the send writes it, the sent log reads it and
// its status refresh writes the delivery status.
namespace SentMessages {

// The columns a send writes; the delivery status stays empty until the first refresh.
struct Row
{
    QString date;
    QString time;
    QString gateway;
    QString receiver;
    QString text;
    QString status_id;
};

// Adds the row; false when the database refused it.
[[nodiscard]] bool append(Database& db, const Row& row);

// Every row, the newest (highest id) first; nothing when the table cannot be read.
[[nodiscard]] std::optional<SentRows> newestFirst(Database& db);

// The message ids of the rows whose delivery is still open (no status, 100 or 102), each once, in the
// order of the first row that carries it. Rows without a message id are left out: the gateway knows
// nothing to tell about them.
[[nodiscard]] std::optional<QStringList> openMessageIds(Database& db);

// Writes a status into every row that carries the message id. The time text is the status's own; without
// one, the rows take the date and time at which the first of them was sent. Returns the time text
// written, or nothing when the database refused the change (then no row changed).
[[nodiscard]] std::optional<QString> storeStatus(Database& db, const QString& messageId, const QString& status,
                                                 const std::optional<QString>& statusTime);

} // namespace SentMessages
