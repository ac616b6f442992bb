#include "core/LocalizedText.h"

#include <QCoreApplication>

QString localizedText(const char* key, const QString& defaultText)
{
    // Translations are keyed by the entry's name, not by its default text, so that entries with equal
    // defaults stay apart.
    const QString translated = QCoreApplication::translate("Kvelta", key);
    if (translated == QLatin1String(key))
        return defaultText;
    return translated;
}
