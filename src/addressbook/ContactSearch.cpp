#include "addressbook/ContactSearch.h"

#include <cstring>

namespace {

// A longer text is left to the database, which refuses patterns beyond a limit of its own.
constexpr qsizetype longestNeedle = 1000;

// The fields that the search looks in.
constexpr ContactRows::Field searchedFields[] = {ContactRows::Name, ContactRows::FirstName, ContactRows::Company};

// LIKE compares A to Z with a to z and every other character as it is.
constexpr char smallLetter(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

ContactSearch::ContactSearch(Database& db) : m_db(db), m_store(db) {}

ContactRows ContactSearch::list(const QString& groupId)
{
    // The stamp from before the reading: a change that comes in between makes the kept rows stale, never the
    // stamp newer than the rows.
    std::optional<ContactRows> rows = read(groupId, m_db.changeStamp());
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
    if (!m_kept || m_kept->groupId != groupId || m_kept->stamp != *stamp)
        static_cast<void>(read(groupId, stamp));
    if (!m_kept || !m_kept->searchable)
        return m_store.search(groupId, text);

    // The kept rows are ordered by name as the database's search orders its rows (equal names in the order of
    // the file), so the rows picked from them in order need no sorting of their own.
    return m_rows.filtered(
        [&needle = *needle](const std::array<QByteArrayView, ContactRows::FieldCount>& texts, std::uint8_t nulls) {
            // LIKE finds nothing in an unset field; the empty text holds the empty needle.
            for (const ContactRows::Field field : searchedFields) {
                if ((nulls & (1u << field)) == 0 && contains(texts[field], needle))
                    return true;
            }
            return false;
        });
}

std::optional<ContactRows> ContactSearch::read(const QString& groupId,
                                               const std::optional<Database::ChangeStamp>& stamp)
{
    m_kept.reset();
    m_rows = ContactRows();
    std::optional<ContactRows> rows = m_store.tryList(groupId);
    if (!rows || !stamp)
        return rows;
    m_kept = Kept{groupId, *stamp, true};
    const bool searchable =
        rows->all([](const std::array<QByteArrayView, ContactRows::FieldCount>& texts, std::uint8_t) {
            for (const ContactRows::Field field : searchedFields) {
                if (!readsAsStored(texts[field]))
                    return false;
            }
            return true;
        });
    if (!searchable) {
        // Until the next change the database searches this group.
        m_kept->searchable = false;
        return rows;
    }
    m_rows = rows->copy();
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
    if (needle.contains('%') || needle.contains('_') || needle.contains("\xC2\x80") || !readsAsStored(needle))
        return std::nullopt;
    for (char& c : needle)
        c = smallLetter(c);
    return needle;
}

bool ContactSearch::readsAsStored(QByteArrayView text)
{
    // Well-formed UTF-8 without NUL (where LIKE's reading of a text ends) and without U+FFFE and U+FFFF (which
    // LIKE reads as U+FFFD); LIKE reads anything else other than its bytes say.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p < end) {
        // Most texts are ASCII: eight bytes at a time while none has its high bit set or is 0.
        constexpr std::uint64_t ones = 0x0101010101010101u;
        constexpr std::uint64_t highBits = 0x8080808080808080u;
        std::uint64_t word = 0;
        if (end - p >= 8) {
            std::memcpy(&word, p, sizeof word);
            if (((word | (word - ones)) & highBits) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned lead = *p;
        if (lead >= 0x01 && lead < 0x80) {
            ++p;
            continue;
        }
        qsizetype more = 0;
        unsigned low = 0x80;
        unsigned high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            // No overlong forms, no surrogates.
            if (lead == 0xE0)
                low = 0xA0;
            if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            // No overlong forms, nothing beyond U+10FFFF.
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (end - p <= more || p[1] < low || p[1] > high)
            return false;
        for (qsizetype k = 2; k <= more; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
        }
        if (lead == 0xEF && p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF))
            return false;
        p += more + 1;
    }
    return true;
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
