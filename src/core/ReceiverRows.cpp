#include "core/ReceiverRows.h"

#include <QByteArray>

#include <algorithm>

ReceiverRows ReceiverRows::fromTexts(const QStringList& texts)
{
    ReceiverRows rows;
    rows.m_ends.reserve(texts.size());
    for (const QString& text : texts) {
        const QByteArray utf8 = text.toUtf8();
        if (!utf8.isEmpty())
            std::copy(utf8.begin(), utf8.end(), rows.m_utf8.extend(utf8.size()));
        rows.m_ends.push_back(rows.m_utf8.size());
    }
    return rows;
}

void ReceiverRows::append(QByteArrayView name, QByteArrayView phone)
{
    // One growth of the block and plain copies: this runs once per contact.
    char* out = m_utf8.extend(name.size() + phone.size() + 3);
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
    const qsizetype begin = row == 0 ? 0 : m_ends.at(row - 1);
    return QString::fromUtf8(m_utf8.constData() + begin, m_ends.at(row) - begin);
}

QStringList ReceiverRows::toStringList() const
{
    QStringList texts;
    texts.reserve(size());
    for (qsizetype row = 0; row < size(); ++row)
        texts.append(text(row));
    return texts;
}
