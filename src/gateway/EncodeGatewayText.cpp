#include "gateway/EncodeGatewayText.h"

#include <QByteArray>

QString EncodeGatewayText(const QString& text)
{
    // Letters, digits and "-._~" stay; every other byte, "%" included, becomes an escape, so that after
    // this step every "%" opens an escape and the table below can only match whole escapes.
    QString encoded = QString::fromLatin1(text.toUtf8().toPercentEncoding());

    struct Replacement
    {
        const char* find;
        const char* replace;
    };
    static const Replacement table[] = {
        {"%C3%A4", "%E4"}, {"%C3%B6", "%F6"}, {"%C3%BC", "%FC"}, {"%C3%84", "%C4"},
        {"%C3%96", "%D6"}, {"%C3%9C", "%DC"}, {"%C3%9F", "%DF"}, {"%C2%B4", "%B4"},
        {"%C2%A7", "%A7"}, {"_", "%5F"},      {"%2b", "%2B"},    {"%E2%82%AC", "%80"},
    };
    for (const Replacement& row : table)
        encoded.replace(QLatin1String(row.find), QLatin1String(row.replace), Qt::CaseInsensitive);
    return encoded;
}
