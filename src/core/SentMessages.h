#pragma once

#include "core/SentRows.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

class Database;

// The table sent: the log of messages the gateway accepted, as the send writes it, the sent log reads it and
// its status refresh writes the delivery status.
class SentMessages
{
public:
    explicit SentMessages(Database& db);

    // What a send writes besides its date and time; the delivery status stays empty until the first refresh.
    struct Row
    {
        // The route code.
        QString gateway;
        // The receiver box's text whole.
        QString receiver;
        // The message, not encoded.
        QString text;
        // The gateway's message id.
        QString status_id;
    };

    // Adds the row with the date and the time at which the gateway answered, as dateText() and timeText() write
    // them; false when the database refused it.
    [[nodiscard]] bool append(const QDateTime& answered, const Row& row);

    // Every row, the newest (highest id) first; nothing when the table cannot be read.
    [[nodiscard]] std::optional<SentRows> newestFirst() const;

    // The message ids of the rows whose delivery is still open (no status, 100 or 102), each once, in the
    // order of the first row that carries it. Rows without a message id are left out: the gateway knows
    // nothing to tell about them.
    [[nodiscard]] std::optional<QStringList> openMessageIds() const;

    // Writes a status into every row that carries the message id. The time text is the status's own; without
    // one, the rows take the date and time at which the first of them was sent. Returns the time text
    // written, or nothing when the database refused the change (then no row changed).
    [[nodiscard]] std::optional<QString> storeStatus(const QString& messageId, const QString& status,
                                                     const std::optional<QString>& statusTime);

    // A row's date and time texts: the user's short formats of the moment of writing.
    [[nodiscard]] static QString dateText(QDate date);
    [[nodiscard]] static QString timeText(QTime time);

private:
    [[nodiscard]] std::optional<SentRows> readNewestFirst() const;

    Database& m_db;
};
