/*
 * Packs the texts of one row into a single byte block and finds each by the offsets where the
 * fields end, so changing a text means building the whole row anew.
 */
#include "core/SentMessage.h"

#include "core/Utf8Bytes.h"

SentMessage::SentMessage(qint64 id, const Texts& texts) : m_id(id)
{
    qsizetype size = 0;
    for (const QByteArrayView text : texts)
        size += text.size();
    m_texts.reserve(size);
    for (int field = 0; field < FieldCount; ++field) {
        m_texts.append(texts[static_cast<size_t>(field)]);
        m_ends[static_cast<size_t>(field)] = m_texts.size();
    }
}

QByteArrayView SentMessage::utf8(Field field) const
{
    // With ends 8, 13, 13, field 1 covers bytes 8 to 12 and field 2 is empty.
    const qsizetype start = field == 0 ? 0 : m_ends[static_cast<size_t>(field) - 1];
    return QByteArrayView(m_texts).sliced(start, m_ends[static_cast<size_t>(field)] - start);
}

QString SentMessage::field(Field field) const
{
    return Utf8Bytes::toText(utf8(field));
}

void SentMessage::setStatus(const QString& status, const QString& statusTime)
{
    Texts texts;
    const QByteArray statusText = status.toUtf8();
    const QByteArray timeText = statusTime.toUtf8();
    // The views collected below point into this copy, which keeps the old bytes alive while *this
    // is overwritten.
    const SentMessage old = *this;
    for (int field = 0; field < FieldCount; ++field)
        texts[static_cast<size_t>(field)] = old.utf8(static_cast<Field>(field));
    texts[Status] = statusText;
    texts[StatusTime] = timeText;
    *this = SentMessage(m_id, texts);
}
