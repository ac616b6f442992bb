#include "core/DatabaseKey.h"

#include "platform/RegularFile.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>

#include <nettle/pbkdf2.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include <string.h>

namespace {

// As SQLCipher takes them in every version.
constexpr std::size_t saltBytes = 16;
constexpr std::size_t keyBytes = 32;

// The first column of the statement's first row on the connection; empty when there is none (a pragma that the
// library does not know yields no row).
QByteArray firstValue(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    QByteArray value;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        value = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return value;
}

std::optional<int> askLibrary()
{
    sqlite3* db = nullptr;
    std::optional<int> rounds;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
        firstValue(db, "PRAGMA cipher_version").startsWith("3.")) {
        bool ok = false;
        const int named = firstValue(db, "PRAGMA cipher_default_kdf_iter").toInt(&ok);
        if (ok && named > 0)
            rounds = named;
    }
    sqlite3_close_v2(db);
    return rounds;
}

} // namespace

std::optional<int> DatabaseKey::libraryRounds()
{
    // The library loaded stays the same for as long as the process runs.
    static const std::optional<int> rounds = askLibrary();
    return rounds;
}

std::optional<RawKey> DatabaseKey::rawKeyFor(const QByteArray& file, const Passphrase& passphrase)
{
    const std::optional<int> rounds = libraryRounds();
    if (!rounds || isRaw(passphrase.bytes()))
        return std::nullopt;
    std::array<std::uint8_t, saltBytes> salt{};
    // Only a regular file has a salt to read; a FIFO in its place would hold the start for ever.
    QFile opened;
    if (RegularFile::openForReading(opened, QString::fromUtf8(file)) != RegularFile::Opened::Yes ||
        opened.read(reinterpret_cast<char*>(salt.data()), salt.size()) != static_cast<qint64>(salt.size()))
        return std::nullopt;

    const QByteArray& secret = passphrase.bytes();
    std::array<std::uint8_t, keyBytes> derived{};
    pbkdf2_hmac_sha1(static_cast<std::size_t>(secret.size()), reinterpret_cast<const std::uint8_t*>(secret.constData()),
                     static_cast<unsigned>(*rounds), salt.size(), salt.data(), derived.size(), derived.data());
    // Written digit by digit: no copy of the key is left behind anywhere but in what is returned.
    constexpr char digits[] = "0123456789ABCDEF";
    QByteArray raw("x'");
    raw.reserve(static_cast<qsizetype>(3 + 2 * keyBytes));
    for (const std::uint8_t byte : derived) {
        raw.append(digits[byte >> 4]);
        raw.append(digits[byte & 0x0f]);
    }
    raw.append('\'');
    ::explicit_bzero(derived.data(), derived.size());
    return RawKey(std::move(raw));
}

bool DatabaseKey::isRaw(const QByteArray& key)
{
    const qsizetype digits = key.size() - 3;
    if ((digits != 2 * static_cast<qsizetype>(keyBytes) &&
         digits != 2 * static_cast<qsizetype>(keyBytes + saltBytes)) ||
        !(key.startsWith("x'") || key.startsWith("X'")) || !key.endsWith('\''))
        return false;
    for (qsizetype i = 2; i < key.size() - 1; ++i) {
        const char c = key.at(i);
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}
