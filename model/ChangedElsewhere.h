#pragma once

#include <QString>

// The message for a step that finds what it works on changed or gone on
// another workstation since it was loaded. Callers end their transaction
// first, so that nothing is locked while the message waits.
namespace ChangedElsewhere {
// what: the step as it ends the sentence ("gespeichert", "gelöscht").
void tell(const QString& what);
}
