/*
 * Keeps registry strings in a hash under "keyPath|valueName"; the int argument plays no part, and
 * an absent entry reads as a null string.
 */
#pragma once

#include "IRegistry.h"

#include <QHash>

class MemoryRegistry : public IRegistry {
public:
    QString readString(int, const QString& keyPath, const QString& valueName) override
    {
        return values.value(keyPath + QLatin1Char('|') + valueName);
    }
    void writeString(int, const QString& keyPath, const QString& valueName, const QString& text) override
    {
        values.insert(keyPath + QLatin1Char('|') + valueName, text);
    }

    QHash<QString, QString> values;
};
