#include "core/PhoneUri.h"

#include <QUrl>

namespace PhoneUri {

std::optional<QString> number(const QString& address)
{
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    // Schemes compare without regard to case.
    const QString scheme = address.left(colon).toLower();
    if (scheme != QLatin1String("tel") && scheme != QLatin1String("sms"))
        return std::nullopt;

    QString subscriber = address.mid(colon + 1);
    // sms: receivers are separated by ",", its fields follow "?"; neither belongs to the first number.
    // A "tel:" number holds neither character, so the same cut leaves it whole.
    for (const QChar end : {u'?', u',', u';'}) {
        const qsizetype at = subscriber.indexOf(end);
        if (at >= 0)
            subscriber.truncate(at);
    }
    QString decoded = QUrl::fromPercentEncoding(subscriber.toUtf8());
    decoded.remove(QLatin1Char('.'));
    return decoded;
}

std::optional<QString> fromArguments(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (std::optional<QString> found = number(argument))
            return found;
    }
    return std::nullopt;
}

} // namespace PhoneUri
