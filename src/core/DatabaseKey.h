#pragma once

#include "core/Passphrase.h"
#include "core/RawKey.h"

#include <QByteArray>

#include <optional>

// The key that SQLCipher derives from the database's passphrase, derived here instead: the same PBKDF2 with
// HMAC-SHA1 and the 16-byte salt at the start of the file, by Nettle, in about 60 % of the time that SQLCipher's
// own derivation through OpenSSL takes. The key is given to SQLCipher as a raw key, which it takes as it is. A
// start waits for this derivation first of all.
class DatabaseKey
{
public:
    // The rounds of PBKDF2 with HMAC-SHA1 that the SQLCipher library loaded derives a passphrase's key with, as it
    // says itself: its default for SQLCipher 3 (64,000). Nothing for a library that derives otherwise (SQLCipher 4
    // takes HMAC-SHA512): a key derived here would not open its files, and the passphrase goes to it alone.
    [[nodiscard]] static std::optional<int> libraryRounds();
    // The raw key for the existing database file, or nothing when the file has no salt yet (missing, new and empty,
    // or shorter than a salt), is no regular file (a FIFO would hold the reading of its salt for ever) or the library
    // derives otherwise, or when SQLCipher would take the passphrase itself as a raw key. A file whose salt is not one
    // (not encrypted, or made otherwise) yields a key that does not open it.
    [[nodiscard]] static std::optional<RawKey> rawKeyFor(const QByteArray& file, const Passphrase& passphrase);
    // Whether SQLCipher takes the key as a raw key rather than as a passphrase: "x'" (or "X'"), 64 hexadecimal digits
    // (or 96, the salt after the key) and "'". Nothing is derived from such a key.
    [[nodiscard]] static bool isRaw(const QByteArray& key);
};
