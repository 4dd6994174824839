#pragma once

#include "host/IHostSettingsStore.h"

#include <QObject>
#include <QSettings>

// The host's settings store: values per application, section and key in the
// host settings file (INI), one group per application.
class HostSettingsStore : public QObject, public IHostSettingsStore {
    Q_OBJECT
    Q_INTERFACES(IHostSettingsStore)
public:
    explicit HostSettingsStore(const QString& filePath, QObject* parent = nullptr);

    QString GetSettingVB(const QString& application, const QString& section, const QString& key,
                         const QString& defaultValue) override;
    void SaveSettingVB(const QString& application, const QString& section, const QString& key,
                       const QString& value) override;
    bool contains(const QString& application, const QString& section, const QString& key) const;

    QString filePath() const { return m_settings.fileName(); }

private:
    static QString path(const QString& application, const QString& section, const QString& key);

    QSettings m_settings;
};
