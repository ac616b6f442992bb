/*
 * Turns a composer's inputs into a finished SmsSend or a refusal text, without touching a control.
 * single checks the receiver's length and, for a scheduled send, the date and time; it stops at
 * the first refusal with sms left unset. bulk checks nothing and always sets sms, which Composer
 * relies on when it reads the result. Both convert the message's line ends before it goes out.
 */
#include "gateway/SendPreparation.h"

#include "core/ReceiverEntry.h"
#include "core/Translations.h"
#include "gateway/GatewayType.h"
#include "platform/LineEnds.h"

#include <QStringList>

namespace {

constexpr int shortestReceiver = 8;

QString field(const QStringList& fields, int i)
{
    // A missing part reads as empty: "12.05" has no year, and the empty text sorts before "2011",
    // so that date is refused.
    return i < fields.size() ? fields.at(i) : QString();
}

// Text order as the masked fields are checked in: character by character, a beginning before the
// longer text, letter case ignored.
int compareText(const QString& a, const char* b)
{
    return QString::compare(a, QLatin1String(b), Qt::CaseInsensitive);
}

} // namespace

SendPreparation SendPreparation::single(const ComposerInput& input)
{
    SendPreparation result;
    const QString receiver = ReceiverEntry::receiver(input.receiverField);
    // Counts code points, not UTF-16 units, so a character made of a surrogate pair counts once.
    // "1234567" is refused, "12345678" passes.
    if (receiver.toUcs4().size() < shortestReceiver) {
        result.refusal = Translations::winMainSendSMS8Digits();
        return result;
    }
    SmsSend sms;
    sms.kind = GatewayRequestKind::SendSingle;
    sms.sender = input.sender;
    sms.receiverField = input.receiverField;
    sms.receiver = receiver;
    sms.text = LineEnds::fromDisplay(input.message);
    sms.route = input.route;
    if (GatewayType::isSchedulable(input.route) && !input.sendNow) {
        // The time is set only once this check has passed; with sendNow it stays as SmsSend made
        // it and the fields are not looked at.
        if (std::optional<QString> refusal = sendTimeRefusal(input.date, input.time)) {
            result.refusal = *refusal;
            return result;
        }
        sms.time = input.date + QLatin1Char('-') + input.time;
    }
    result.sms = sms;
    return result;
}

SendPreparation SendPreparation::bulk(const ComposerInput& input)
{
    SmsSend sms;
    sms.kind = GatewayRequestKind::SendBulk;
    sms.sender = input.sender;
    sms.receiverField = input.receiverField;
    sms.receiver = massReceivers(input.receiverField);
    sms.text = LineEnds::fromDisplay(input.message);
    sms.route = input.route;
    if (GatewayType::isSchedulable(input.route))
        sms.time = input.sendNow ? QStringLiteral("01.01.2011-12:12") : input.date + QLatin1Char('-') + input.time;
    SendPreparation result;
    result.sms = sms;
    return result;
}

std::optional<QString> SendPreparation::sendTimeRefusal(const QString& date, const QString& time)
{
    const QStringList dateFields = date.split(QLatin1Char('.'));
    const QString day = field(dateFields, 0);
    const QString month = field(dateFields, 1);
    const QString year = field(dateFields, 2);
    const QStringList timeFields = time.split(QLatin1Char(':'));
    const QString hour = field(timeFields, 0);
    const QString minute = field(timeFields, 1);

    // Text order matches number order only for parts of equal length: "07" passes as a day, while
    // "7" sorts after "31" and is refused.
    const bool dateWrong = compareText(day, "00") == 0 || compareText(day, "31") > 0 || compareText(month, "00") == 0 ||
                           compareText(month, "12") > 0 || compareText(year, "2011") < 0;
    if (dateWrong)
        return QStringLiteral(
            "Falsche Eingabe oder Wert des Datums. Bitte das Datum in dieser Form eingeben: TT.MM.JJ");
    // "24" sorts after "23" and is refused; so is an empty hour or minute, which sorts before "0".
    const bool timeWrong = compareText(hour, "0") < 0 || compareText(hour, "23") > 0 || compareText(minute, "0") < 0 ||
                           compareText(minute, "59") > 0;
    if (timeWrong)
        return QStringLiteral(
            "Falsche Eingabe oder Wert der Uhrzeit. Bitte die Uhrzeit in dieser Form eingeben: HH.MM");
    return std::nullopt;
}

QString SendPreparation::massReceivers(const QString& receiverArea)
{
    // The area holds line feeds; the list is built from the carriage-return form, so both kinds of
    // line end (and CR LF as one) separate receivers.
    QString list = LineEnds::fromDisplay(receiverArea);
    // Separators are replaced one for one, so "a, b" becomes "a;;b" and keeps the empty entry.
    list.replace(QLatin1Char(','), QLatin1Char(';'));
    list.replace(QLatin1Char(' '), QLatin1Char(';'));
    list.replace(QLatin1Char('\r'), QLatin1Char(';'));
    return list;
}
