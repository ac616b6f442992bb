#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Reads the phone number out of the addresses that other programs hand over: "tel:" (RFC 3966) and
// "sms:" (RFC 5724). For "sms:" only the first receiver counts and the message fields (the body among
// them) are ignored.
namespace PhoneUri {

// The number the address names, percent-decoded, without parameters and without the "." that the
// RFC allows as a visual separator; the empty text for an address without a number. Nothing for a text
// that is no such address.
[[nodiscard]] std::optional<QString> number(const QString& address);

// The number of the first argument that is such an address.
[[nodiscard]] std::optional<QString> fromArguments(const QStringList& arguments);

} // namespace PhoneUri
