#pragma once

#include <QString>

// The stored form of the user and administrator passwords, and the one check that every password
// prompt uses.
//
// A password is stored as a salted PBKDF2-SHA256 digest of its lower-case form, so that the check
// still ignores letter case:
//
//     $pbkdf2-sha256$i=<iterations>$<salt>$<digest>
//
// salt (16 random bytes) and digest (32 bytes) in standard base64 with padding; iterations a decimal
// number from 100,000 to 10,000,000. A stored value counts as a digest only when it has exactly this
// shape: a 100-character text of "$"-separated base64 fields that decode to exactly these lengths is
// nothing a person types as a password. Any other stored value was written by an older version in
// the clear.
namespace PasswordHash {

// A new digest of the password with a fresh random salt.
[[nodiscard]] QString make(const QString& password);

// Whether the stored value is a digest in the form above.
[[nodiscard]] bool isHash(const QString& stored);

// Whether the entry is the stored password, ignoring letter case: checked against the digest, or,
// for an older clear-text value, by comparing the texts.
[[nodiscard]] bool matches(const QString& entry, const QString& stored);

} // namespace PasswordHash
