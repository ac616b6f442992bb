#pragma once

#include <QByteArray>

// The page format in which SQLCipher 3 stores a database, so that a fuzz target can hand the check any plain
// pages, encrypted as the program's own files are. A file opened with rawKey() uses the key as it is, without the
// slow derivation from a passphrase; everything else is as in every backup: 1024-byte pages, each encrypted with
// AES-256-CBC and followed by its IV and an HMAC-SHA1 over the page, the IV and its number; page 1 begins with the
// file's salt in the clear.
namespace CipherPages {

constexpr int pageSize = 1024;

// The key text that makes SQLCipher take the key itself.
[[nodiscard]] QByteArray rawKey();

// The file for plain pages: the first 16 bytes become the salt, each whole page is encrypted, and bytes after
// the last whole page are kept as they are.
[[nodiscard]] QByteArray encrypt(const QByteArray& plain);

// The plain pages of a file written with rawKey(); the first 16 bytes read "SQLite format 3" as in any SQLite
// file, and the space for the IV and the HMAC is zero.
[[nodiscard]] QByteArray decrypt(const QByteArray& file);

} // namespace CipherPages
