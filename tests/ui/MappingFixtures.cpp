/*
 * Sets up what mapping tests start from: vehicle types and fuels in the host's code lists, numbers
 * in the engine's catalogue and a stored mapping table. Prepared writes to the database and so
 * comes before the main window is built, while addCatalogue changes the running engine in
 * Global::gIntraStat and needs one already started.
 */
#include "MappingFixtures.h"

#include "Global.h"
#include "HostDatabase.h"
#include "MappingTableText.h"
#include "TestEnvironment.h"
#include "UiFixtures.h"
#include "cIntraStat.h"
#include "colSovaNos.h"

namespace {
// Item and text are two rows tied by a text id of id + 1000, so item 11 points to text 1011. The
// text is stored for the current language, so the TestEnvironment must exist first.
void addItem(HostDatabase& db, qint32 id, const QString& field, qint32 rank, const QString& text)
{
    db.Execute(QStringLiteral("INSERT INTO CB_Items (CBItItemId, CBItTabellenName, CBItFeldName, CBItTextID, "
                              "CBItRang, CBItAktiv) VALUES (?, 'Fahrzeuge', ?, ?, ?, -1)"),
               {id, field, id + 1000, rank});
    db.Execute(QStringLiteral("INSERT INTO CB_Texte (CBTxTextID, CBTxLanguageID, CBTxText) VALUES (?, ?, ?)"),
               {id + 1000, Global::lngLanguageID, text});
}
}

namespace MappingFixtures {

void addCodeLists(TestEnvironment& env)
{
    addItem(env.db(), 11, QStringLiteral("FahrArt"), 1, QStringLiteral("Pkw"));
    addItem(env.db(), 12, QStringLiteral("FahrArt"), 2, QStringLiteral("Lkw"));
    addItem(env.db(), 21, QStringLiteral("FahrTreibstoff"), 1, QStringLiteral("Benzin"));
    addItem(env.db(), 22, QStringLiteral("FahrTreibstoff"), 2, QStringLiteral("Diesel"));
    addItem(env.db(), 26, QStringLiteral("FahrTreibstoff"), 3, QStringLiteral("Flüssiggas"));
}

void addCatalogue(const QStringList& numbers)
{
    for (const QString& number : numbers)
        Global::gIntraStat->colSovaNos()->Add(number, QStringLiteral("Pkw"), number, QString(), QStringLiteral("00"),
                                              number);
}

tMappingRow row(qint32 vehType, qint32 ccmLow, qint32 ccmHigh, qint32 fuel, const QString& keyNew,
                const QString& keyUsed)
{
    // Fields that have no parameter stay as tMappingRow sets them up.
    tMappingRow result;
    result.VehType = vehType;
    result.CCMLow = ccmLow;
    result.CCMHigh = ccmHigh;
    result.Fueltype = fuel;
    result.KeyNew = keyNew;
    result.KeyUsed = keyUsed;
    return result;
}

QVector<tMappingRow> table(std::initializer_list<tMappingRow> rows)
{
    // One default row fills element 0, so the first given row lands at index 1 and two rows give a
    // vector of size 3.
    QVector<tMappingRow> result(1);
    result.append(QVector<tMappingRow>(rows));
    return result;
}

QString textOf(const QVector<tMappingRow>& table)
{
    return MappingTableText::compose(table);
}

QString fileHeader()
{
    return QStringLiteral("Fzg.-Art            CCM von   CCM bis   Kraftstoff     Sitze von Sitze bis zul.GGvon "
                          "zul.GGbis KW von    KW bis    Sova Neu  Sova Gebr.");
}

Prepared::Prepared(TestEnvironment& env, const QVector<tMappingRow>& rows)
{
    addCodeLists(env);
    // Written through Global::objTools for the current company, both of which the TestEnvironment
    // constructor has set.
    UiFixtures::storeSetting(env, 9139, textOf(rows));
}

}
