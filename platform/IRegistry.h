#pragma once

#include <QString>

namespace RegistryHive {
constexpr int CurrentUser = 1;
}

// Per-user text values under a key path such as "Software\ZUB\Vemo\Intrastat".
class IRegistry {
public:
    virtual ~IRegistry() = default;
    virtual QString readString(int hive, const QString& keyPath, const QString& valueName) = 0;
    virtual void writeString(int hive, const QString& keyPath, const QString& valueName, const QString& text) = 0;
};
