#pragma once

#include "ComObject.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// The in-process server of a plug-in library: it creates the library's public
// classes by programmatic id ("<Library>.<Class>"); nullptr for an unknown id.
class IComponentServer {
public:
    virtual ~IComponentServer() = default;
    virtual std::shared_ptr<ComObject> CreateObject(const QString& progId) = 0;
    virtual QStringList ProgIDs() const = 0;
};
#define IComponentServer_iid "ZUB.Halvora.IComponentServer/1.0"
Q_DECLARE_INTERFACE(IComponentServer, IComponentServer_iid)
