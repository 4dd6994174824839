/*
 * Keeps text values in an INI file through one QSettings object, with reads falling back to the
 * caller's default. A write goes to the file before the call returns, and a failure there reaches
 * the caller as a ComponentError.
 */
#include "HostSettingsStore.h"

#include "ComponentError.h"

HostSettingsStore::HostSettingsStore(const QString& filePath, QObject* parent)
    : QObject(parent), m_settings(filePath, QSettings::IniFormat)
{
}

QString HostSettingsStore::path(const QString& application, const QString& section, const QString& key)
{
    // "App", "Main" and "Left" give "App/Main/Left"; QSettings takes the first part as the INI
    // group and the rest as the key within it.
    return application + QLatin1Char('/') + section + QLatin1Char('/') + key;
}

QString HostSettingsStore::GetSettingVB(const QString& application, const QString& section, const QString& key,
                                        const QString& defaultValue)
{
    return m_settings.value(path(application, section, key), defaultValue).toString();
}

void HostSettingsStore::SaveSettingVB(const QString& application, const QString& section, const QString& key,
                                      const QString& value)
{
    m_settings.setValue(path(application, section, key), value);
    // Written at once, so that a value saved is kept even if the host ends abruptly.
    m_settings.sync();
    // sync() returns nothing, so a failed write shows only in the status.
    if (m_settings.status() != QSettings::NoError)
        throw ComponentError::of(ErrorNumber::PathFileAccess, m_settings.fileName());
}

bool HostSettingsStore::contains(const QString& application, const QString& section, const QString& key) const
{
    return m_settings.contains(path(application, section, key));
}
