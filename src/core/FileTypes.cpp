/*
 * Builds a dialog's filter text from a file type's name and extensions, and keeps the two known
 * types as statics made on first use.
 */
#include "core/FileTypes.h"

QString FileType::filter() const
{
    // TextPlain's three extensions become "text/plain (*.text *.txt *.csv)".
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns.append(QLatin1Char('*') + extension);
    return name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

namespace FileTypes {

const FileType& TextPlain()
{
    static const FileType type{QStringLiteral("text/plain"),
                               {QStringLiteral(".text"), QStringLiteral(".txt"), QStringLiteral(".csv")}};
    return type;
}

const FileType& Pref()
{
    static const FileType type{QStringLiteral("pref"), {QStringLiteral(".pref")}};
    return type;
}

} // namespace FileTypes
