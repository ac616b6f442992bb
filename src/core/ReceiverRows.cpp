#include "core/ReceiverRows.h"

#include <algorithm>

ReceiverRows ReceiverRows::fromTexts(const QStringList& texts)
{
    ReceiverRows rows;
    rows.m_ends.reserve(static_cast<size_t>(texts.size()));
    for (const QString& text : texts) {
        rows.m_utf8.append(text.toUtf8());
        rows.m_ends.push_back(rows.m_utf8.size());
    }
    return rows;
}

void ReceiverRows::append(QByteArrayView name, QByteArrayView phone)
{
    // One growth of the block and plain copies: this runs once per contact.
    const qsizetype begin = m_utf8.size();
    m_utf8.resize(begin + name.size() + phone.size() + 3);
    char* out = m_utf8.data() + begin;
    if (!name.isEmpty())
        out = std::copy(name.begin(), name.end(), out);
    *out++ = ' ';
    *out++ = '#';
    if (!phone.isEmpty())
        out = std::copy(phone.begin(), phone.end(), out);
    *out = '#';
    m_ends.push_back(m_utf8.size());
}

QString ReceiverRows::text(qsizetype row) const
{
    Q_ASSERT(row >= 0 && row < size());
    const qsizetype begin = row == 0 ? 0 : m_ends[static_cast<size_t>(row - 1)];
    return QString::fromUtf8(m_utf8.constData() + begin, m_ends[static_cast<size_t>(row)] - begin);
}

QStringList ReceiverRows::toStringList() const
{
    QStringList texts;
    texts.reserve(size());
    for (qsizetype row = 0; row < size(); ++row)
        texts.append(text(row));
    return texts;
}
