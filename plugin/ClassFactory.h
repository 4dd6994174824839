#pragma once

#include "ComObject.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Creates the component's public classes by programmatic id
// ("ZUB_IntraStat_PlugIn.<Class>"). Each class registers its creator once.
namespace ClassFactory {
using Creator = std::function<std::shared_ptr<ComObject>()>;

inline const QString LibraryName = QStringLiteral("ZUB_IntraStat_PlugIn");

std::shared_ptr<ComObject> create(const QString& progId);
QStringList progIds();
}
