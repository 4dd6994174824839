#include "ClassFactory.h"

#include "Plugin.h"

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
    ids.sort();
    return ids;
}
