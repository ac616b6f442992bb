/*
 * Cuts the published text at each ";" and compares versions purely as text.
 */
#include "support/UpdateInfo.h"

UpdateInfo UpdateInfo::read(const QString& text)
{
    return {field(text, 1), field(text, 2), field(text, 3)};
}

QString UpdateInfo::field(const QString& text, int n)
{
    // section() counts negative indexes from the end, so without this guard field 0 would return
    // the last field.
    if (n < 1)
        return {};
    return text.section(QLatin1Char(';'), n - 1, n - 1);
}

bool UpdateInfo::differs(const QString& published, const QString& installed)
{
    return published.compare(installed, Qt::CaseInsensitive) != 0;
}
