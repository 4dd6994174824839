/*
 * Sets out what a plug-in object offers its host: descriptive data, an id and a server pointer
 * that the host can assign, and a message entry point.
 */
#pragma once

#include "ComObject.h"

#include <QString>

class IPluginServer;

// The plug-in interface "_Plugin" that the host calls.
class IPlugin : public ComObject {
public:
    virtual IPluginServer* PluginServer() const = 0;
    virtual void setPluginServer(IPluginServer* server) = 0;
    virtual qint32 PluginID() const = 0;
    virtual void setPluginID(qint32 id) = 0;
    // The parameter is a non-const reference, so an implementation can hand text back through it
    // besides the bool result.
    virtual bool Message(qint32 messageId, QString& parameter) = 0;
    virtual double Supported_DatabaseVersion() const = 0;
    virtual double Supported_ProductVersion() const = 0;
    virtual QString Supported_Product() const = 0;
    virtual qint32 Function_Type() const = 0;
    virtual QString Info_Copyright() const = 0;
    virtual QString Info_Description() const = 0;
    virtual QString Info_Name() const = 0;
    virtual QString Info_Version() const = 0;
    virtual QString Info_Manufacture() const = 0;
};
