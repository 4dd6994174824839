/*
 * Forwards both calls to ClassFactory; an unknown id gives a null pointer.
 */
#include "ComponentServer.h"

#include "ClassFactory.h"

std::shared_ptr<ComObject> ComponentServer::CreateObject(const QString& progId)
{
    return ClassFactory::create(progId);
}

QStringList ComponentServer::ProgIDs() const
{
    return ClassFactory::progIds();
}
