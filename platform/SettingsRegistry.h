#pragma once

#include "IRegistry.h"

// The registry of this platform: the user's settings file of QSettings, the
// key path becoming the group.
class SettingsRegistry : public IRegistry {
public:
    QString readString(int hive, const QString& keyPath, const QString& valueName) override;
    void writeString(int hive, const QString& keyPath, const QString& valueName, const QString& text) override;
};
