/*
 * Gives a component a way to read and write text settings that the host keeps. Values cross as
 * QString in both directions, and the interface id lets qobject_cast find an implementation behind
 * a QObject.
 */
#pragma once

#include <QObject>
#include <QString>

// The host's settings store: values per application, section and key.
class IHostSettingsStore {
public:
    virtual ~IHostSettingsStore() = default;
    virtual QString GetSettingVB(const QString& application, const QString& section, const QString& key,
                                 const QString& defaultValue) = 0;
    virtual void SaveSettingVB(const QString& application, const QString& section, const QString& key,
                               const QString& value) = 0;
};
#define IHostSettingsStore_iid "ZUB.Halvora.IHostSettingsStore/1.0"
Q_DECLARE_INTERFACE(IHostSettingsStore, IHostSettingsStore_iid)
