// The message text as it goes into the gateway's query, for any text: compared with the rule written out
// character by character, and checked to hold nothing but unreserved characters and whole escapes.

#include "FuzzText.h"

#include "gateway/EncodeGatewayText.h"

#include <QList>

namespace {

using FuzzText::check;

// The rule: each character's UTF-8 bytes percent-encoded (letters, digits and "-._~" stay), but the German
// umlauts, ß, ´, § and € as their single Windows-1252 byte, and "_" as an escape too.
QString reference(const QString& text)
{
    struct Single
    {
        char16_t character;
        const char* escape;
    };
    static const Single singles[] = {
        {u'ä', "%E4"}, {u'ö', "%F6"}, {u'ü', "%FC"}, {u'Ä', "%C4"}, {u'Ö', "%D6"},
        {u'Ü', "%DC"}, {u'ß', "%DF"}, {u'´', "%B4"}, {u'§', "%A7"}, {u'€', "%80"},
    };
    QString out;
    for (const uint codePoint : text.toUcs4()) {
        const char32_t c = codePoint;
        bool single = false;
        for (const Single& row : singles) {
            if (c == row.character) {
                out += QLatin1String(row.escape);
                single = true;
            }
        }
        if (single)
            continue;
        if (c == U'_') {
            out += QLatin1String("%5F");
            continue;
        }
        const QByteArray bytes = QStringView(QChar::fromUcs4(c)).toUtf8();
        out += QString::fromLatin1(bytes.toPercentEncoding());
    }
    return out;
}

bool isWellFormed(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

bool isUnreservedOrEscape(const QString& encoded)
{
    const auto isHex = [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'); };
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const QChar c = encoded[i];
        if (c == u'%') {
            if (i + 2 >= encoded.size() || !isHex(encoded[i + 1]) || !isHex(encoded[i + 2]))
                return false;
            i += 2;
            continue;
        }
        const bool unreserved = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                                c == u'-' || c == u'.' || c == u'~';
        if (!unreserved)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = FuzzText::fromBytes(data, size);
    const QString encoded = EncodeGatewayText(text);
    check(isUnreservedOrEscape(encoded), "the query value holds more than unreserved characters and escapes", encoded);
    // A lone surrogate has no UTF-8 form; the rule above cannot say what it becomes.
    if (isWellFormed(text))
        check(encoded == reference(text), "the text is encoded differently from the rule", text);
    return 0;
}
