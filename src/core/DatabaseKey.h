#pragma once

#include <QByteArray>

// The key that SQLCipher derives from the database's passphrase, derived here instead: the same PBKDF2 with
// HMAC-SHA1, 64,000 rounds and the 16-byte salt at the start of the file, but in half the time, since each round
// hashes two blocks from states prepared once where the library's general HMAC sets up all of it again. The key
// is given to SQLCipher as a raw key, which it takes as it is. A start waits for this derivation first of all.
class DatabaseKey
{
public:
    // The raw key for the existing database file as SQLCipher takes it ("x'" and 64 hexadecimal digits and "'"),
    // or nothing when the file has no salt yet (missing, new and empty, or shorter than a salt). A file whose salt
    // is not one (not encrypted, or made otherwise) yields a key that does not open it.
    [[nodiscard]] static QByteArray rawKeyFor(const QByteArray& file, const QByteArray& passphrase);
    // Whether SQLCipher takes the key as a raw key rather than as a passphrase: "x'" (or "X'"), 64 hexadecimal digits
    // (or 96, the salt after the key) and "'". Nothing is derived from such a key.
    [[nodiscard]] static bool isRaw(const QByteArray& key);
};
