/*
 * Prepares catalogue data for tests, both as rows of IntrastatSova and as a list file to import.
 * Stored rows read "Ware ..." and file rows "Neu ...", so a test can tell by the description where
 * a row came from. Rows are stored before startEngine(), which makes a new engine and initialises
 * it from there.
 */
#include "CatalogueFixtures.h"

#include "Global.h"
#include "HostDatabase.h"
#include "SingleByteText.h"
#include "TestEnvironment.h"
#include "cIntraStat.h"

#include <QFile>

namespace CatalogueFixtures {

void storeCatalogue(TestEnvironment& env, const QStringList& numbers)
{
    for (const QString& number : numbers)
        storeDescribed(env, number, QStringLiteral("Ware ") + number);
}

void storeDescribed(TestEnvironment& env, const QString& number, const QString& description)
{
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatSova (InSoProductNumber, InSoProductDescription, "
                                    "InSoSpecAmount) VALUES (?, ?, '00')"),
                     {number, description});
}

void startEngine()
{
    Global::gIntraStat = std::make_shared<cIntraStat>();
    Global::gIntraStat->Init();
}

QString writeListFile(TestEnvironment& env, const QString& fileName, const QStringList& numbers)
{
    QByteArray bytes;
    // Number and two unused characters, 264 of description and unit text, then the unit code.
    for (const QString& number : numbers)
        bytes += SingleByteText::encode(number.leftJustified(10) + (QStringLiteral("Neu ") + number).leftJustified(264)
                                        + QStringLiteral("00\r\n"));
    const QString path = env.path(fileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the list file");
    return path;
}

}
