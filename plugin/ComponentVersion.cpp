/*
 * Formats a version with zero-padded parts; longer numbers are not cut, so minor 123 stays 123.
 */
#include "ComponentVersion.h"

QString ComponentVersion::versionText(int major, int minor, int revision)
{
    return QStringLiteral("%1.%2.%3")
        .arg(major)
        .arg(minor, 2, 10, QLatin1Char('0'))
        .arg(revision, 3, 10, QLatin1Char('0'));
}
