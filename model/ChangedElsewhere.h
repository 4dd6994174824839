#pragma once

#include <QString>

// The message for a step that finds what it works on changed or gone on
// another workstation since it was loaded. Shown once no transaction holds
// the write lock any more.
namespace ChangedElsewhere {
// what: the step as it ends the sentence ("gespeichert", "gelöscht").
void tell(const QString& what);
}
