#include "core/ReceiverRows.h"

#include "core/Utf8Bytes.h"

#include <QByteArray>

#include <algorithm>
#include <array>

namespace {

// On huge pages only from 4 MB on, as at a million contacts, where the memory taken page by page was what filling
// the box cost most: the tens of thousands of a usual address book stay on the heap, as the start's memory counts
// every page a huge one would add.
constexpr std::size_t hugeFrom = std::size_t(4) << 20;

} // namespace

ReceiverRows::ReceiverRows() : m_rows(1, PackedRows::Ids::None, hugeFrom) {}

ReceiverRows ReceiverRows::fromTexts(const QStringList& texts)
{
    ReceiverRows rows;
    for (const QString& text : texts) {
        const QByteArray utf8 = text.toUtf8();
        rows.m_rows.append(0, std::array<QByteArrayView, 1>{QByteArrayView(utf8.constData(), utf8.size())});
    }
    return rows;
}

void ReceiverRows::append(QByteArrayView name, QByteArrayView phone)
{
    // Written where it lies, the pieces copied once: this runs once per contact.
    const std::array<qsizetype, 1> length = {name.size() + phone.size() + 3};
    char* out = m_rows.extend(0, length);
    if (!name.isEmpty())
        out = std::copy(name.begin(), name.end(), out);
    *out++ = ' ';
    *out++ = '#';
    if (!phone.isEmpty())
        out = std::copy(phone.begin(), phone.end(), out);
    *out = '#';
}

QString ReceiverRows::text(qsizetype row) const
{
    Q_ASSERT(row >= 0 && row < size());
    return Utf8Bytes::toText(m_rows.utf8(row, 0));
}

QStringList ReceiverRows::toStringList() const
{
    QStringList texts;
    texts.reserve(size());
    for (qsizetype row = 0; row < size(); ++row)
        texts.append(text(row));
    return texts;
}
