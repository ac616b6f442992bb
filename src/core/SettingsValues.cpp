/*
 * Decides a stored flag by one whole-text comparison without trimming: "TRUE" is on, "1" and "true
 * " are off.
 */
#include "core/SettingsValues.h"

bool flagIsOn(const QString& flag)
{
    return flag.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
