// A phone number handed over by another program: the tel: or sms: address it comes in, and the number the
// receiver box gets from it.

#include "FuzzText.h"

#include "core/PhoneUri.h"
#include "core/ReceiverNumber.h"

namespace {

using FuzzText::check;

void checkNormalised(const QString& number)
{
    const QString normalised = ReceiverNumber::normalise(number);
    check(normalised.startsWith(QLatin1String("0049")), "a number without the German country code", normalised);
    qsizetype closing = normalised.size();
    while (closing > 0 && normalised[closing - 1] == u'#')
        --closing;
    for (qsizetype i = 0; i < normalised.size(); ++i) {
        const QChar c = normalised[i];
        check((c >= u'0' && c <= u'9') || c == u'*' || (c == u'#' && i >= closing),
              "a character the gateway does not take, or a # before the end", normalised);
    }
    check(ReceiverNumber::normalise(normalised) == normalised, "normalising twice changes the number", normalised);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = FuzzText::fromBytes(data, size);
    checkNormalised(text);

    const std::optional<QString> number = PhoneUri::number(text);
    const QString scheme = text.section(u':', 0, 0).toLower();
    const bool isAddress = text.contains(u':') && (scheme == QLatin1String("tel") || scheme == QLatin1String("sms"));
    check(number.has_value() == isAddress, "an address taken or refused against its scheme", text.left(100));
    if (number) {
        check(!number->contains(u'.'), "a visual separator left in the number", *number);
        checkNormalised(*number);
    }

    // Arguments as the command line gives them: the first that is such an address counts.
    const QStringList arguments = text.split(QChar(0));
    std::optional<QString> first;
    for (const QString& argument : arguments) {
        first = PhoneUri::number(argument);
        if (first)
            break;
    }
    check(PhoneUri::fromArguments(arguments) == first, "not the first address among the arguments");
    return 0;
}
