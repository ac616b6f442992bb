#include "addressbook/ContactSearch.h"

#include "core/Utf8Bytes.h"

namespace {

// A longer text is left to the database, which refuses patterns beyond a limit of its own.
constexpr qsizetype longestNeedle = 1000;

// LIKE compares A to Z with a to z and every other character as it is.
constexpr char smallLetter(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

ContactSearch::ContactSearch(Database& db) : m_db(db), m_store(db) {}

ContactRows ContactSearch::list(const QString& groupId, std::optional<GroupCounts>* counts)
{
    // The stamp from before the reading: a change that comes in between makes the kept rows stale, never the
    // stamp newer than the rows.
    const std::optional<Database::ChangeStamp> stamp = m_db.changeStamp();
    if (isKept(groupId, stamp))
        return m_rows;
    GroupCounts counted;
    std::optional<ContactRows> rows = read(groupId, stamp, counts != nullptr ? &counted : nullptr);
    if (counts != nullptr && rows && groupId == ContactStore::allContacts())
        *counts = std::move(counted);
    return rows ? std::move(*rows) : ContactRows();
}

ContactRows ContactSearch::search(const QString& groupId, const QString& text)
{
    const std::optional<QByteArray> needle = plainNeedle(text);
    const std::optional<Database::ChangeStamp> stamp = needle ? m_db.changeStamp() : std::nullopt;
    if (!stamp)
        return m_store.search(groupId, text);
    // After a change, reading the group once costs about as much as one search by the database, and the
    // keystrokes that follow are answered from what it read.
    if (!isKept(groupId, stamp))
        static_cast<void>(read(groupId, stamp));
    if (!m_kept || !m_kept->texts.plain)
        return m_store.search(groupId, text);
    // The empty needle finds every row with one searched field set.
    if (needle->isEmpty() && m_kept->texts.everyRowHasOne)
        return m_rows;

    // The kept rows are ordered by name as the database's search orders its rows (equal names in the order of
    // the file), so the rows picked from them in order need no sorting of their own.
    return m_rows.filtered(
        [&needle = *needle](const std::array<QByteArrayView, ContactRows::FieldCount>& texts, std::uint8_t nulls) {
            // LIKE finds nothing in an unset field; the empty text holds the empty needle.
            for (const ContactRows::Field field : SearchedTexts::fields) {
                if ((nulls & (1u << field)) == 0 && contains(texts[field], needle))
                    return true;
            }
            return false;
        });
}

bool ContactSearch::isKept(const QString& groupId, const std::optional<Database::ChangeStamp>& stamp) const
{
    return stamp && m_kept && m_kept->groupId == groupId && m_kept->stamp == *stamp;
}

std::optional<ContactRows> ContactSearch::read(const QString& groupId,
                                               const std::optional<Database::ChangeStamp>& stamp, GroupCounts* counts)
{
    m_kept.reset();
    m_rows = ContactRows();
    SearchedTexts texts;
    std::optional<ContactRows> rows = m_store.tryList(groupId, counts, &texts);
    if (!rows || !stamp)
        return rows;
    m_kept = Kept{groupId, *stamp, texts};
    // Shared with what is shown: neither changes its texts in place.
    m_rows = *rows;
    return rows;
}

std::optional<QByteArray> ContactSearch::plainNeedle(const QString& text)
{
    // The bytes exactly as the database's search binds them, its two "%" taken off.
    const QByteArray pattern = (QLatin1Char('%') + text + QLatin1Char('%')).toUtf8();
    if (pattern.size() < 2 || pattern.size() > longestNeedle || !pattern.startsWith('%') || !pattern.endsWith('%'))
        return std::nullopt;
    QByteArray needle = pattern.sliced(1, pattern.size() - 2);
    // "%" and "_" are wildcards. LIKE looks for the first character after a "%" byte by byte when it is below
    // U+0081, so U+0080 (C2 80) would also be found as the second byte of another character.
    if (needle.contains('%') || needle.contains('_') || needle.contains("\xC2\x80") || !Utf8Bytes::isPlain(needle))
        return std::nullopt;
    for (char& c : needle)
        c = smallLetter(c);
    return needle;
}

bool ContactSearch::contains(QByteArrayView text, QByteArrayView needle)
{
    const qsizetype n = needle.size();
    if (n == 0)
        return true;
    const char* data = text.data();
    const qsizetype last = text.size() - n;
    const char first = needle[0];
    for (qsizetype i = 0; i <= last; ++i) {
        if (smallLetter(data[i]) != first)
            continue;
        qsizetype k = 1;
        while (k < n && smallLetter(data[i + k]) == needle[k])
            ++k;
        if (k == n)
            return true;
    }
    return false;
}
