// Stored password values, whatever a damaged database or a restored backup holds: what kind of value each is,
// and whether an entry matches it.
//
// A value in digest form is only classified, never checked against an entry: that takes 100,000 rounds of
// PBKDF2 by design and would slow the fuzzer a thousandfold without reaching other code.

#include "FuzzText.h"

#include "core/PasswordHash.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

using FuzzText::check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string storedBytes = input.ConsumeRandomLengthString(200);
    const std::vector<uint8_t> rest = input.ConsumeRemainingBytes<uint8_t>();
    const QString stored =
        FuzzText::fromBytes(reinterpret_cast<const uint8_t*>(storedBytes.data()), storedBytes.size());
    const QString entry = FuzzText::fromBytes(rest.data(), rest.size());

    const PasswordHash::Form form = PasswordHash::form(stored);
    check(PasswordHash::isHash(stored) == (form == PasswordHash::Form::Digest), "isHash differs from form");
    switch (form) {
    case PasswordHash::Form::Digest:
        check(stored.startsWith(QLatin1String("$pbkdf2-sha256$i=")), "a digest of another scheme", stored);
        for (const QChar c : stored)
            check(c.unicode() < 128, "a digest with a character beyond ASCII", stored);
        break;
    case PasswordHash::Form::Broken:
        check(stored.startsWith(QLatin1String("$pbkdf2-")), "a damaged value that does not look like a digest");
        check(!PasswordHash::matches(entry, stored), "an entry matches a damaged value", stored);
        check(!PasswordHash::matches(stored, stored), "a damaged value matches itself", stored);
        break;
    case PasswordHash::Form::ClearText:
        check(PasswordHash::matches(stored, stored), "a clear-text password does not match itself", stored);
        check(PasswordHash::matches(stored.toCaseFolded(), stored), "letter case matters", stored);
        check(PasswordHash::matches(entry, stored) == (entry.toCaseFolded() == stored.toCaseFolded()),
              "a clear-text match that is no case-blind comparison", stored);
        break;
    }
    return 0;
}
