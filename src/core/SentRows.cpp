#include "core/SentRows.h"

#include "core/Utf8Bytes.h"

#include <QByteArray>

namespace {

// On huge pages from a quarter of a megabyte on: a log of thousands of messages fills its rows at each opening.
constexpr std::size_t hugeFrom = std::size_t(256) << 10;

} // namespace

SentRows::SentRows() : m_rows(FieldCount, PackedRows::Ids::Kept, hugeFrom) {}

QString SentRows::text(int row, Field field) const
{
    const QByteArrayView bytes = utf8(row, field);
    return bytes.isEmpty() ? QString() : Utf8Bytes::toText(bytes);
}

SentMessage SentRows::message(int row) const
{
    SentMessage::Texts texts;
    for (int field = 0; field < FieldCount; ++field)
        texts[static_cast<size_t>(field)] = utf8(row, static_cast<Field>(field));
    return SentMessage(id(row), texts);
}

void SentRows::setStatus(int row, const QString& status, const QString& statusTime)
{
    const QByteArray statusText = status.toUtf8();
    const QByteArray timeText = statusTime.toUtf8();
    Texts texts;
    for (int field = 0; field < FieldCount; ++field)
        texts[static_cast<size_t>(field)] =
            isNull(row, static_cast<Field>(field)) ? QByteArrayView() : utf8(row, static_cast<Field>(field));
    // A given text is set, never NULL, even when empty, as the database then holds it.
    texts[SentMessage::Status] = statusText.isNull() ? QByteArrayView("", 0) : QByteArrayView(statusText);
    texts[SentMessage::StatusTime] = timeText.isNull() ? QByteArrayView("", 0) : QByteArrayView(timeText);
    m_rows.replace(row, texts);
}
