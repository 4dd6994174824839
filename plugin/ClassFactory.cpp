/*
 * Turns a programmatic id into a new object through one table from class name to creator. create
 * strips the library prefix and looks up the rest, while progIds builds the full ids from the same
 * table, so a class added there can be both created and listed.
 */
#include "ClassFactory.h"

#include "Plugin.h"
#include "cExportedMldg.h"
#include "cIntraStat.h"
#include "cMld.h"
#include "cSovaNo.h"
#include "colExpMldgen.h"
#include "colMldg.h"
#include "colSovaNos.h"

#include <QHash>

namespace {
template <class T>
ClassFactory::Creator creatorOf()
{
    return [] { return std::static_pointer_cast<ComObject>(std::make_shared<T>()); };
}

const QHash<QString, ClassFactory::Creator>& creators()
{
    static const QHash<QString, ClassFactory::Creator> table = {
        {QStringLiteral("Plugin"), creatorOf<Plugin>()},
        {QStringLiteral("cSovaNo"), creatorOf<cSovaNo>()},
        {QStringLiteral("colSovaNos"), creatorOf<colSovaNos>()},
        {QStringLiteral("cMld"), creatorOf<cMld>()},
        {QStringLiteral("colMldg"), creatorOf<colMldg>()},
        {QStringLiteral("cExportedMldg"), creatorOf<cExportedMldg>()},
        {QStringLiteral("colExpMldgen"), creatorOf<colExpMldgen>()},
        {QStringLiteral("cIntraStat"), creatorOf<cIntraStat>()},
    };
    return table;
}
}

std::shared_ptr<ComObject> ClassFactory::create(const QString& progId)
{
    const QString prefix = LibraryName + QLatin1Char('.');
    if (!progId.startsWith(prefix, Qt::CaseInsensitive))
        return nullptr;
    const QString className = progId.mid(prefix.size());
    // The keys are scanned rather than looked up by hash because ids match in any case:
    // "zub_intrastat_plugin.CMLD" finds cMld.
    for (auto it = creators().cbegin(); it != creators().cend(); ++it)
        if (it.key().compare(className, Qt::CaseInsensitive) == 0)
            return it.value()();
    return nullptr;
}

QStringList ClassFactory::progIds()
{
    QStringList ids;
    for (auto it = creators().cbegin(); it != creators().cend(); ++it)
        ids << LibraryName + QLatin1Char('.') + it.key();
    // QHash promises no order; sorting keeps the list stable between runs.
    ids.sort();
    return ids;
}
