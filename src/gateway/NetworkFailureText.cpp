/*
 * Chooses the user's text for a failed request by the kind of the failure.
 */
#include "gateway/NetworkFailureText.h"

#include "platform/HttpFailure.h"

QString NetworkFailureText(const HttpFailure& failure)
{
    using Kind = HttpFailure::Kind;
    switch (failure.kind) {
    case Kind::InvalidAddress:
        return QStringLiteral("Ungültige Adresse: ") + failure.detail;
    case Kind::TimedOut:
        // Three significant digits: 60000 ms gives "60", 1500 ms gives "1.5".
        return QStringLiteral("Keine Antwort innerhalb von %1 Sekunden.").arg(failure.timeoutMs / 1000.0, 0, 'g', 3);
    case Kind::TooLarge:
        return QStringLiteral("Die Antwort des Servers ist zu groß.");
    case Kind::Dropped:
        return QStringLiteral("Die Verbindung wurde vor dem Ende der Antwort getrennt.");
    case Kind::InvalidAnswer:
        return QStringLiteral("Ungültige Antwort des Servers.");
    // Without a default label, a compiler can warn about a kind that has no case here.
    case Kind::Connection:
    case Kind::Tls:
    case Kind::Output:
    case Kind::Other:
        break;
    }
    return failure.detail;
}
