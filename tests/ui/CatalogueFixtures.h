#pragma once

#include <QString>
#include <QStringList>

class TestEnvironment;

// What the catalogue tab, picker and import dialog tests share.
namespace CatalogueFixtures {
// Stores numbers with the description "Ware <number>" in IntrastatSova.
void storeCatalogue(TestEnvironment& env, const QStringList& numbers);
void storeDescribed(TestEnvironment& env, const QString& number, const QString& description);
// A fresh engine whose catalogue holds what the table holds.
void startEngine();
// A list file with one line of 276 characters per number, description "Neu <number>".
QString writeListFile(TestEnvironment& env, const QString& fileName, const QStringList& numbers);
}
