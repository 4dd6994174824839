/*
 * Stores declaration lines that count as complete, opens the main window on them and reads back
 * rows and messages. Lines are built as EngineFixture::Line values, finished by addLine and
 * written to the database. Reading goes to the stored row, not to what the window shows.
 */
#include "WorkspaceFixture.h"

#include "HostDatabase.h"
#include "Intrastat_Main.h"
#include "TestEnvironment.h"
#include "UiFixtures.h"

#include <QTest>

namespace WorkspaceFixture {

qint32 addLine(TestEnvironment& env, qint32 type, const QString& article, EngineFixture::Line line)
{
    // The parameter decides the kind, whatever the line held; line is a copy, so the caller's own
    // stays as it was.
    line.type = type;
    // Complete: the commodity number is one of the catalogue's.
    if (!line.sova.isEmpty()
        && env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatSova WHERE InSoProductNumber=?"), {line.sova})
               .toInt()
               == 0)
        EngineFixture::insertSova(env, line.sova, QStringLiteral("Pkw"));
    const qint32 recordId = EngineFixture::insertLine(env, line);
    // Both texts come from one word: article "A1" gives the partner "Kunde A1".
    env.db().Execute(QStringLiteral("UPDATE IntrastatDetail SET InSDProdDescIntern=?, InSDContractPartner=? "
                                    "WHERE RecordID=?"),
                     {article, QStringLiteral("Kunde ") + article, recordId});
    return recordId;
}

EngineFixture::Line submitted(qint32 exportId)
{
    // Just the export is set here; addLine adds type, article and partner.
    EngineFixture::Line line;
    line.exportId = exportId;
    return line;
}

std::unique_ptr<Intrastat_Main> openWindow()
{
    auto window = std::make_unique<Intrastat_Main>();
    // Merely warns, so tests that need no focus can go on.
    if (!UiFixtures::showActive(*window))
        qWarning("the main window did not become active");
    return window;
}

QVariant stored(TestEnvironment& env, qint32 recordId, const QString& column)
{
    // A placeholder can stand for a value but not for a column, so the name is put into the SQL
    // text.
    return env.scalar(QStringLiteral("SELECT %1 FROM IntrastatDetail WHERE RecordID=?").arg(column), {recordId});
}

qint32 storedLineCount(TestEnvironment& env)
{
    return env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatDetail")).toInt();
}

QStringList messageTexts(const TestEnvironment& env)
{
    QStringList texts;
    for (const auto& box : env.messages.shown)
        texts << box.text;
    return texts;
}

}
