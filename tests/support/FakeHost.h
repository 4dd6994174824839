/*
 * Stands in for the host in plug-in tests, with public fields that a test fills beforehand and
 * reads afterwards. FakePluginServer is the entry point: it answers by number from its tables and
 * hands out the other fakes as QObject pointers, which the plug-in can cast to the host
 * interfaces. The fail switches make single calls throw, to show how the plug-in copes with a host
 * error.
 */
#pragma once

#include "host/IHostImageList.h"
#include "host/IHostMainForm.h"
#include "host/IHostSettingsStore.h"
#include "host/IHostFormat.h"
#include "host/IPluginServer.h"

#include <QHash>
#include <QMap>
#include <QStringList>
#include <QWidget>
#include <stdexcept>

class FakeImageList : public QObject, public IHostImageList {
    Q_OBJECT
    Q_INTERFACES(IHostImageList)
public:
    qint32 ListImagesCount() override
    {
        if (failCount)
            throw std::runtime_error("count failed");
        return count;
    }
    void ListImagesAdd(qint32 index, const QImage& picture) override
    {
        // Throws before anything is recorded, so added, lastPicture and count stay as they were.
        if (failAdd)
            throw std::runtime_error("add failed");
        added.append(index);
        lastPicture = picture;
        ++count;
    }
    qint32 count = 0;
    bool failCount = false;
    bool failAdd = false;
    QList<qint32> added;
    QImage lastPicture;
};

class FakeSettingsStore : public QObject, public IHostSettingsStore {
    Q_OBJECT
    Q_INTERFACES(IHostSettingsStore)
public:
    QString GetSettingVB(const QString& application, const QString& section, const QString& key,
                         const QString& defaultValue) override
    {
        // The three names are joined with slashes into one key, so a value saved under A, B and C
        // is stored as A/B/C. The caller's default comes back only if that key is absent.
        return values.value(application + '/' + section + '/' + key, defaultValue);
    }
    void SaveSettingVB(const QString& application, const QString& section, const QString& key,
                       const QString& value) override
    {
        values.insert(application + '/' + section + '/' + key, value);
    }
    QHash<QString, QString> values;
};

class FakeFormat : public IHostFormat {
public:
    QString Format_Currency2US() const override { return QStringLiteral("#,##0.00"); }
    QString Character_Currency2() const override { return QStringLiteral("€"); }
    QString Format_TDBNumber_Currency2() const override { return QStringLiteral("#.###.##0,00 €"); }
    QString Format_Date() const override { return QStringLiteral("dd.mm.yyyy"); }
};

class FakeMainForm : public QObject, public IHostMainForm {
    Q_OBJECT
    Q_INTERFACES(IHostMainForm)
public:
    // There is no real main window, so callers get null as the parent.
    QWidget* window() override { return nullptr; }
    // Points to a member, so it is valid only as long as this form and must not be deleted.
    IHostFormat* ZUB_Translate1() override { return &format; }
    FakeFormat format;
};

// The host's server object: answers from tables the test fills; records actions.
class FakePluginServer : public IPluginServer {
public:
    bool GetInfo(qint32& infoNumber, QString& answer, qint32& pluginId) override
    {
        // Recorded before the failure check, so a request that throws still shows up in the lists.
        infoAsked << infoNumber;
        pluginIds << pluginId;
        if (failInfo == infoNumber)
            throw std::runtime_error("GetInfo failed");
        // A number not in the table gives an empty text and still counts as success.
        answer = info.value(infoNumber);
        return true;
    }
    QObject* GetObject(qint32& objectNumber) override
    {
        objectsAsked << objectNumber;
        return objects.value(objectNumber, nullptr);
    }
    bool PerformAction(qint32& actionNumber, QString& parameter, qint32& pluginId) override
    {
        // Action 100 with the parameter "X|4" is recorded as "100:X|4", so a test can compare one
        // string.
        actions << QStringLiteral("%1:%2").arg(actionNumber).arg(parameter);
        pluginIds << pluginId;
        return true;
    }

    QMap<qint32, QString> info;
    // The pointers are not owned; the test keeps the objects alive.
    QMap<qint32, QObject*> objects;
    qint32 failInfo = 0;
    QList<qint32> infoAsked;
    QList<qint32> objectsAsked;
    QList<qint32> pluginIds;
    QStringList actions;
};
