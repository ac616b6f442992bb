#pragma once

#include <QByteArrayView>
#include <QString>

// UTF-8 bytes that can be used as they are, where the program would otherwise have to go through a
// QString or let the database read them.
namespace Utf8Bytes {

// Whether the bytes are well-formed UTF-8 that every reader takes character for character as written: no
// overlong forms, surrogates or code points beyond U+10FFFF, and none of the characters that some readers
// drop or replace: NUL (where SQLite's LIKE ends a text), the byte-order mark U+FEFF, U+FFFE and U+FFFF
// (which LIKE reads as U+FFFD).
[[nodiscard]] bool isPlain(QByteArrayView bytes);

// The text the bytes hold, character for character. QString::fromUtf8() drops a U+FEFF at the start of what it is
// given, as a byte-order mark; in a stored text, a field or a line it is a character like any other, and a text read
// and written back would lose it.
[[nodiscard]] QString toText(QByteArrayView bytes);

} // namespace Utf8Bytes
