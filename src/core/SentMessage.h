#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>

// One row of the table sent: a standard message the gateway accepted, and its last delivery status.
// Every column but id is text; NULL reads as the empty text. A row keeps its texts as one block of
// UTF-8 and decodes a text when it is read. The log as a whole is held by SentRows, which hands out a row
// as a SentMessage.
class SentMessage
{
public:
    enum Field
    {
        Date,
        Time,
        Gateway,
        Receiver,
        Text,
        Status,
        StatusId,
        StatusTime,
        FieldCount
    };
    using Texts = std::array<QByteArrayView, FieldCount>;

    SentMessage() = default;
    // The UTF-8 texts of the columns in the order of Field.
    SentMessage(qint64 id, const Texts& texts);

    [[nodiscard]] qint64 id() const { return m_id; }
    [[nodiscard]] QString field(Field field) const;
    [[nodiscard]] QString date() const { return field(Date); }
    [[nodiscard]] QString time() const { return field(Time); }
    [[nodiscard]] QString gateway() const { return field(Gateway); }
    [[nodiscard]] QString receiver() const { return field(Receiver); }
    [[nodiscard]] QString text() const { return field(Text); }
    [[nodiscard]] QString status() const { return field(Status); }
    [[nodiscard]] QString status_id() const { return field(StatusId); }
    [[nodiscard]] QString status_time() const { return field(StatusTime); }

    // Whether the row's message id is this one, given as UTF-8.
    [[nodiscard]] bool hasMessageId(QByteArrayView messageId) const { return utf8(StatusId) == messageId; }
    // Whether the row's status is this one, given as UTF-8.
    [[nodiscard]] bool hasStatus(QByteArrayView status) const { return utf8(Status) == status; }
    void setStatus(const QString& status, const QString& statusTime);

private:
    [[nodiscard]] QByteArrayView utf8(Field field) const;

    qint64 m_id = 0;
    QByteArray m_texts;
    // Where each field ends in m_texts; a field starts where the one before it ends.
    std::array<qsizetype, FieldCount> m_ends{};
};
