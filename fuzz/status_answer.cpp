// The gateway's answer to a delivery-status query, with any HTTP status and body: what it stores, and the time
// the sent log shows for it.

#include "FuzzText.h"

#include "messages/DeliveryStatusQuery.h"

#include <QLocale>
#include <QTimeZone>

namespace {

using FuzzText::check;

// No status comes from beyond the year 9999.
constexpr qint64 latestTime = 253402300799;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Bytes 0 and 1 the HTTP status (signed, high byte first), the rest the body, its first byte saying how it
    // becomes text.
    if (size < 2)
        return 0;
    const int httpStatus = static_cast<int16_t>(static_cast<uint16_t>(data[0] << 8 | data[1]));
    const QString body = FuzzText::fromBytes(data + 2, size - 2);

    const std::optional<DeliveryStatusQuery::Answer> answer = DeliveryStatusQuery::read(httpStatus, body);
    if (!answer)
        return 0;
    check(httpStatus >= 200 && httpStatus <= 299, "an answer taken from an HTTP error");
    check(!answer->status.isEmpty() && answer->status.size() <= 9, "a status of the wrong length", answer->status);
    for (const QChar c : answer->status)
        check(c >= u'0' && c <= u'9', "a status that is not digits", answer->status);
    if (!answer->unixTime)
        return 0;
    check(*answer->unixTime >= -latestTime - 1 && *answer->unixTime <= latestTime, "a time out of range");
    static const QTimeZone zones[] = {QTimeZone::utc(), QTimeZone("Europe/Berlin"), QTimeZone("Pacific/Kiritimati")};
    static const QLocale german(QLocale::German, QLocale::Germany);
    for (const QTimeZone& zone : zones) {
        const QDateTime moment = DeliveryStatusQuery::rbFromUnixStamp(*answer->unixTime, zone);
        check(moment.isValid(), "a status time that is no moment");
        check(!DeliveryStatusQuery::statusTimeText(moment, german).trimmed().isEmpty(), "an empty status time");
    }
    return 0;
}
