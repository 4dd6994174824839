/*
 * Keeps registry-style texts in a per-user INI file; reading and writing build the same key from
 * path and value name, so each finds what the other stored. The hive takes no part in the key.
 */
#include "SettingsRegistry.h"

#include <QSettings>

namespace {
// "A\B" with "C" gives "A/B/C", as QSettings nests its groups by slashes.
QString settingsKey(const QString& keyPath, const QString& valueName)
{
    QString group = keyPath;
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return group + QLatin1Char('/') + valueName;
}
}

QString SettingsRegistry::readString(int, const QString& keyPath, const QString& valueName)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ZUB"), QStringLiteral("Registry"));
    return settings.value(settingsKey(keyPath, valueName)).toString();
}

void SettingsRegistry::writeString(int, const QString& keyPath, const QString& valueName, const QString& text)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ZUB"), QStringLiteral("Registry"));
    settings.setValue(settingsKey(keyPath, valueName), text);
}
