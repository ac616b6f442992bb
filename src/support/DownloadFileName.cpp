#include "support/DownloadFileName.h"

#include <QByteArray>
#include <QStringDecoder>

namespace {

// A file name on the usual Linux file systems takes at most 255 bytes.
constexpr qsizetype maxNameBytes = 255;

// The path of an address: after the scheme and the host, before any query or fragment.
QString pathOf(const QString& address)
{
    QString rest = address.section(QLatin1Char('#'), 0, 0).section(QLatin1Char('?'), 0, 0);
    const qsizetype scheme = rest.indexOf(QLatin1String("://"));
    if (scheme >= 0) {
        const qsizetype path = rest.indexOf(QLatin1Char('/'), scheme + 3);
        rest = path >= 0 ? rest.mid(path) : QString();
    }
    return rest;
}

bool acceptable(const QString& name, const QByteArray& bytes)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return false;
    if (bytes.size() + DownloadFileName::partSuffix().size() > maxNameBytes)
        return false;
    // C1 controls too (U+0080 to U+009F): U+009B starts an escape sequence on many terminals.
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

} // namespace

QString DownloadFileName::fromAddress(const QString& address)
{
    const QString path = pathOf(address);
    const QString segment = path.section(QLatin1Char('/'), -1);
    const QByteArray bytes = QByteArray::fromPercentEncoding(segment.toUtf8());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString name = utf8.decode(bytes);
    if (utf8.hasError() || !acceptable(name, bytes))
        return fallback();
    return name;
}

QString DownloadFileName::fallback()
{
    return QStringLiteral("Kvelta-update");
}

QString DownloadFileName::partSuffix()
{
    return QStringLiteral(".part");
}
