/*
 * Joins the numbers without padding; the overload taking no arguments passes the compiled-in build
 * settings through the other.
 */
#include "core/VersionText.h"

#include "BuildSettings.h"

QString VersionText(int major, int minor, int bug)
{
    return QString::number(major) + QLatin1Char('.') + QString::number(minor) + QString::number(bug);
}

QString VersionText()
{
    return VersionText(BuildSettings::MajorVersion, BuildSettings::MinorVersion, BuildSettings::BugVersion);
}
