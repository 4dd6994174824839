/*
 * Creates the demo database once and leaves an existing one alone. The form of the location
 * decides between server and file; both ways create the schema before DemoData::fill, which needs
 * the tables. The result is true only for the call that made the database.
 */
#include "DemoDatabase.h"

#include "ComponentError.h"
#include "DatabaseEngine.h"
#include "DatabaseTransaction.h"
#include "DemoData.h"
#include "HostDatabase.h"
#include "HostSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
void removeWithCompanions(const QString& path)
{
    // Besides the file itself, this covers the side files SQLite can keep next to it.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(path + suffix);
}
}

QString DemoDatabase::defaultFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../demo"));
}

bool DemoDatabase::ensure(const QString& location)
{
    return DatabaseEngine::isServerAddress(location) ? ensureOnServer(location) : ensureFile(location);
}

bool DemoDatabase::ensureOnServer(const QString& address)
{
    HostDatabase db(address);
    DatabaseTransaction transaction(db);
    // Looked at inside the transaction: another workstation may be filling it right now.
    if (!db.tables().isEmpty())
        return false;
    HostSchema::create(db);
    DemoData::fill(db);
    transaction.commit();
    return true;
}

bool DemoDatabase::ensureFile(const QString& path)
{
    if (QFileInfo::exists(path))
        return false;
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath()))
        throw ComponentError::of(ErrorNumber::PathFileAccess, target.absolutePath());

    const QString building = path + QStringLiteral(".new");
    // Leftovers of an interrupted build would otherwise be opened and filled again.
    removeWithCompanions(building);
    try {
        // Its scope ends with the try block, so the object is gone before the file is renamed or
        // removed.
        HostDatabase db(building);
        HostSchema::create(db);
        DemoData::fill(db);
        // Back to a single file, so that renaming it takes everything along.
        db.Execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
    } catch (...) {
        removeWithCompanions(building);
        throw;
    }
    // Renaming never replaces an existing file: a demo created meanwhile stays.
    if (QFile::rename(building, path))
        return true;
    removeWithCompanions(building);
    // A file at the path now means that someone else was first; otherwise the rename itself
    // failed.
    if (QFileInfo::exists(path))
        return false;
    throw ComponentError::of(ErrorNumber::PathFileAccess, path);
}
