#pragma once

#include "host/IComponentServer.h"

#include <QObject>

// The plug-in library's entry that the host's plugin loader instantiates; its
// metadata is the type library with the classes' ids.
class ComponentServer : public QObject, public IComponentServer {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IComponentServer_iid FILE "ZUB_IntraStat_PlugIn.json")
    Q_INTERFACES(IComponentServer)
public:
    std::shared_ptr<ComObject> CreateObject(const QString& progId) override;
    QStringList ProgIDs() const override;
};
