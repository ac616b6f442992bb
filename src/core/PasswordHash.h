#pragma once

#include <QString>

// The stored form of the user and administrator passwords, and the one check that every password
// prompt uses.
//
// A password is stored as a salted PBKDF2-SHA256 digest of its case-folded form, so that the check
// still ignores letter case:
//
//     $pbkdf2-sha256$i=<iterations>$<salt>$<digest>
//
// salt (16 random bytes) and digest (32 bytes) in standard base64 with padding; iterations a decimal
// number from the 100,000 this program writes up to 400,000, so that a stored value cannot make a
// prompt take long. A stored value counts as a digest only when it has exactly this shape: a
// 100-character text of "$"-separated base64 fields that decode to exactly these lengths is nothing a
// person types as a password. A value that begins like a digest but is not one is damaged; any other
// stored value was written by an older version in the clear.
//
// Clear text and digests follow one case rule, Unicode case folding: an entry matches a clear-text
// value exactly when it matches the digest that replaces it.
namespace PasswordHash {

enum class Form
{
    ClearText,
    Digest,
    Broken
};

// What kind of value is stored.
[[nodiscard]] Form form(const QString& stored);

// A new digest of the password with a fresh random salt.
[[nodiscard]] QString make(const QString& password);

// Whether the stored value is a digest in the form above.
[[nodiscard]] bool isHash(const QString& stored);

// Whether the entry is the stored password, ignoring letter case: checked against the digest, or,
// for an older clear-text value, by comparing the texts. A damaged value matches nothing.
[[nodiscard]] bool matches(const QString& entry, const QString& stored);

} // namespace PasswordHash
