/*
 * Tests the commands behind buttons 1 to 4 of the settings page: writing test files, exporting and
 * importing the mapping table as text in fixed columns, and opening a web address. Each test
 * builds a TestEnvironment and on top of it an Opened window, queues the answers of the file
 * dialog and the message boxes, and then usually clicks a button. Answers must be queued before
 * the click, because the handler runs to its end inside it. Afterwards the test compares the files
 * on disk, Global::gMappingTable and what the environment recorded: dialogs, messages, registry
 * values, shell calls and error reports.
 */
#include "DataCombo.h"
#include "FullFileSystem.h"
#include "Global.h"
#include "Intrastat_Main.h"
#include "MappingFixtures.h"
#include "MappingGrid.h"
#include "MappingTableText.h"
#include "SettingsPage.h"
#include "SingleByteText.h"
#include "TestEnvironment.h"
#include "TextBox.h"
#include "UiFixtures.h"
#include "UnboundGrid.h"
#include "cIntraStat.h"

#include <QDir>
#include <QPushButton>
#include <QtTest>

using namespace MappingFixtures;
using namespace UiFixtures;

namespace {
// The tests append a value name after the bar: PathExport for the folder of the last export,
// PathImport for that of the last import.
const QString kKey = QStringLiteral("Software\\ZUB\\Vemo\\Intrastat|");
// First line of an exported file, as bytes. An empty table gives a file of just these bytes. An
// import passes over the first line as the header and does not count it.
const QByteArray kHeader = fileHeader().toLatin1() + "\r\n";
// Columns by byte offset: type at 0, the two bounds at 20 and 30, fuel at 40, six numbers of ten
// bytes from 55, the two code numbers at 115 and 125. That makes 135 bytes without the line break.
// Tests below patch single columns by these offsets, so the number of blanks matters.
const QByteArray kCarLine = "Pkw                 0         1400      Benzin         0         0         0         "
                            "0         0         0         87032110  87032190  ";
// The umlaut is the single byte FC, as in Latin-1. As two UTF-8 bytes it would push the columns
// after it one byte to the right.
const QByteArray kGasTruckLine = "Lkw                 2001      0         Fl\xFC"
                                 "ssiggas     2         3         3500      7500      100       0         87042191  "
                                 "87042199  ";
// Twenty blanks in the type column: a row whose vehicle type has no name is exported like this. On
// import the same line is counted as contained but not taken over.
const QByteArray kUnknownTypeLine = "                    0         1400      Diesel         0         0         0     "
                                    "    0         0         0         87032110  87032190  ";

tMappingRow car()
{
    // Type 11 is written as Pkw and fuel 21 as Benzin; 0 and 1400 are the two bounds after the
    // type. The six numbers not given here appear as 0 in kCarLine.
    return row(11, 0, 1400, 21, QStringLiteral("87032110"), QStringLiteral("87032190"));
}

tMappingRow gasTruck()
{
    // Gives most of the numeric columns values of their own, so that swapped columns show: 2, 3,
    // 3500, 7500, 100 and 0, in the order of kGasTruckLine. The last of the six is not set here
    // and comes out as 0.
    tMappingRow result = row(12, 2001, 0, 26, QStringLiteral("87042191"), QStringLiteral("87042199"));
    result.SeatsLow = 2;
    result.SeatsHigh = 3;
    result.MaxWeightLow = 3500;
    result.MaxWeightHigh = 7500;
    result.KWLow = 100;
    return result;
}

QByteArray fileOf(const QString& path)
{
    QFile file(path);
    // A file that is missing or cannot be opened gives the same empty array as an empty file. A
    // comparison with QByteArray() therefore proves that there are no contents, not that there is
    // no file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // WriteOnly truncates, so older contents are gone. A failing QVERIFY returns from this helper
    // alone; the calling test runs on with the failure recorded.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A fixed sequence of draws, the same for each copy.
TestFileBuilder::RandomSource draws()
{
    // Gives 0, 0.37, 0.74, 0.11, 0.48 and so on, below 1 throughout, and repeats after 100 draws.
    // The counter lives in the lambda, so each call of draws() starts again at 0. That lets a test
    // compute the expected text with one sequence and have the command use an equal one.
    return [n = 0]() mutable { return (n++ * 37 % 100) / 100.0; };
}

// A main window with the code lists and the stored mapping table loaded.
struct Opened : Prepared {
    // The base is constructed before the members, so the rows are in place when the window is
    // built and loads them. Without rows the table holds just its entry 0, which is no data row.
    explicit Opened(TestEnvironment& env, const QVector<tMappingRow>& rows = table({}))
        : Prepared(env, rows), env(env)
    {
    }

    SettingsPage& page() { return *window.settingsPage(); }
    // Goes through the real button, so the page's own handler runs together with its error
    // reporting. Button 1 writes the test files, 2 exports, 3 imports, 4 opens the web address. A
    // disabled button would ignore the click.
    void click(int button) { page().cmdButtonsTabSttings(button)->click(); }
    // The folder without a trailing slash, which is the form the commands store in the registry.
    // The name x is there to be cut off again.
    QString folder() const { return QFileInfo(env.path(QStringLiteral("x"))).path(); }

    TestEnvironment& env;
    // Built last and destroyed first, so the environment it works in is there for its whole life.
    Intrastat_Main window;
};
}

// Qt Test runs each private slot as a test; a slot ending in _data is no test but fills the rows
// for the slot of the same name, which then runs once per row.
class TestSettingsFileCommands : public QObject {
    Q_OBJECT
private slots:
    void exportWritesTheTableByteForByte();
    void exportOfAnEmptyTable();
    void exportCancelled();
    void exportIntoAMissingFolderIsReported();
    void import_data();
    void import();
    void importStartsInTheRememberedFolder();
    void importCancelled();
    void importSkipsALineWithAnOverflowingBound();
    void importOfAFolderIsAnAccessError();
    void exportThenImportGivesTheSameRows();
    void rowBeingEditedIsTakenOverFirst();
    void testFiles_data();
    void testFiles();
    void testFilesNeedTheCatalogue();
    void fullDiskKeepsTheOlderFile_data();
    void fullDiskKeepsTheOlderFile();
    void webPage_data();
    void webPage();
};

// Three rows cover a plain one, one with an umlaut and one with a type that has no name. Exporting
// is no change to the settings, so the change flag must stay off.
void TestSettingsFileCommands::exportWritesTheTableByteForByte()
{
    TestEnvironment env;
    tMappingRow unknownType = car();
    unknownType.VehType = 99;
    unknownType.Fueltype = 22;
    Opened o(env, table({car(), gasTruck(), unknownType}));
    const QString path = env.path(QStringLiteral("SetTable.txt"));
    env.fileDialog.chooseNext(path);
    o.click(2);
    // Each row ends in CR LF, the last one too, and the rows keep the order of the table.
    QCOMPARE(fileOf(path), kHeader + kCarLine + "\r\n" + kGasTruckLine + "\r\n" + kUnknownTypeLine + "\r\n");
    QCOMPARE(env.fileDialog.requests.size(), 1);
    const FileDialogRequest& request = env.fileDialog.requests[0];
    QVERIFY(request.save);
    QCOMPARE(request.title, QStringLiteral("Datei für den Export der Zuordnungstabelle auswählen:"));
    QCOMPARE(request.fileName, QStringLiteral("SetTable.txt"));
    QCOMPARE(request.defaultExtension, QStringLiteral("txt"));
    QCOMPARE(request.flags, 2050);
    // Nothing was exported before, so there is no folder to suggest. The folder of the chosen file
    // is stored afterwards and comes back in the second request below.
    QCOMPARE(request.initialFolder, QString());
    QCOMPARE(env.registry->values.value(kKey + QStringLiteral("PathExport")), o.folder());
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(!o.page().blnSettingsChanged());
    QVERIFY(env.errors.reports.isEmpty());

    // The next export starts in the folder of the last one.
    env.fileDialog.cancelNext();
    o.click(2);
    QCOMPARE(env.fileDialog.requests[1].initialFolder, o.folder());
}

void TestSettingsFileCommands::exportOfAnEmptyTable()
{
    TestEnvironment env;
    Opened o(env);
    const QString path = env.path(QStringLiteral("leer.txt"));
    // The target exists already. The comparison with the bare header shows that its contents are
    // replaced and not added to.
    writeFile(path, "old contents that are longer than the header alone, to be replaced");
    env.fileDialog.chooseNext(path);
    o.window.settingsFileCommands().exportMappingTable();
    QCOMPARE(fileOf(path), kHeader);
}

void TestSettingsFileCommands::exportCancelled()
{
    TestEnvironment env;
    Opened o(env, table({car()}));
    env.fileDialog.cancelNext();
    o.click(2);
    // Looks just at names containing .txt, so other files the environment keeps in its folder do
    // not disturb the check.
    QVERIFY(QDir(o.folder()).entryList(QDir::Files).filter(QStringLiteral(".txt")).isEmpty());
    QVERIFY(!env.registry->values.contains(kKey + QStringLiteral("PathExport")));
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(env.errors.reports.isEmpty());
}

void TestSettingsFileCommands::exportIntoAMissingFolderIsReported()
{
    TestEnvironment env;
    Opened o(env, table({car()}));
    // The folder fehlt is not created, so the file cannot be opened. The error surfaces once,
    // under the name of the click handler, and the folder is not remembered because that happens
    // after a successful write.
    env.fileDialog.chooseNext(env.path(QStringLiteral("fehlt/SetTable.txt")));
    o.click(2);
    QCOMPARE(reportedProcedures(env), QStringList{"cmdButtonsTabSttings_Click"});
    QVERIFY(!env.registry->values.contains(kKey + QStringLiteral("PathExport")));
}

// Each row gives the bytes of the file, the table before, the answer to the question whether to
// delete the existing rows, the table after and the final message. An empty message means that
// none is shown.
void TestSettingsFileCommands::import_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("answer"); // 0: no question expected
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("result"); // message shown last
    const QString empty = textOf(table({}));
    const QString cars = textOf(table({car()}));
    const QByteArray carLine = kCarLine + "\r\n";
    auto counted = [](int imported, int contained) {
        return QStringLiteral("Es wurden %1 von %2 enthaltenen Zeilen importiert werden.").arg(imported).arg(contained);
    };
    // A file of zero bytes is refused before any question, and the table stays. One line break is
    // enough to count as a header: the row "a break alone" ends with 0 of 0 instead.
    QTest::newRow("zero bytes") << QByteArray() << cars << 0 << cars << QStringLiteral("Die Datei enthält keine Daten!");
    QTest::newRow("header alone into an empty table") << kHeader << empty << 0 << empty << counted(0, 0);
    // Yes empties the table even though the file has no rows to put in its place. With an empty
    // table, as in the row before, the question is not asked.
    QTest::newRow("header alone, Yes") << kHeader << cars << int(MsgBox::Yes) << empty << counted(0, 0);
    QTest::newRow("a break alone") << QByteArray("\r\n") << empty << 0 << empty << counted(0, 0);
    // Six lines of 135, 134, 136, 133, 137 and 0 bytes. A line may be one byte shorter or longer
    // than the full 135, so the first three are taken and the result is 3 of 6. The empty line
    // counts as contained.
    QTest::newRow("lengths and an empty line")
        << kHeader + carLine + kCarLine.chopped(1) + "\r\n" + kCarLine + " \r\n" + kCarLine.chopped(2) + "\r\n"
               + kCarLine + "  \r\n" + "\r\n"
        << empty << 0 << textOf(table({car(), car(), car()})) << counted(3, 6);
    QTest::newRow("last line without a break") << kHeader + kGasTruckLine << empty << 0 << textOf(table({gasTruck()}))
                                               << counted(1, 1);
    QTest::newRow("Yes replaces the rows") << kHeader + kGasTruckLine + "\r\n" << cars << int(MsgBox::Yes)
                                           << textOf(table({gasTruck()})) << counted(1, 1);
    // The car is appended although the table has the same row already, as nothing looks for
    // duplicates. The line with the blank type is left out, hence 1 of 2.
    QTest::newRow("No appends, also rows already there")
        << kHeader + carLine + kUnknownTypeLine + "\r\n" << cars << int(MsgBox::No) << textOf(table({car(), car()}))
        << counted(1, 2);
    // Cancel keeps the table and shows no final message. The import test still expects the folder
    // to be remembered, because a file had been chosen by then.
    QTest::newRow("Cancel") << kHeader + carLine << cars << int(MsgBox::Cancel) << cars << QString();
    QByteArray spacedNumbers = kCarLine;
    // Seven digits, a tab and two blanks keep the column ten bytes wide. The tab is stripped and
    // the seven digits are filled up with a leading zero: 8703211 becomes 08703211.
    spacedNumbers.replace(115, 10, "8703211\t  ");
    // The literal is split because a hex escape takes in every hex digit that follows; the 8 of
    // the number would otherwise become part of it.
    spacedNumbers.replace(125, 10, "\xA0" "87032190 ");
    QTest::newRow("a tab and a non-breaking space by the numbers")
        << kHeader + spacedNumbers + "\r\n" << empty << 0
        << textOf(table({row(11, 0, 1400, 21, QStringLiteral("08703211"), QStringLiteral("87032190"))}))
        << counted(1, 1);
}

void TestSettingsFileCommands::import()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, before);
    QFETCH(int, answer);
    QFETCH(QString, after);
    QFETCH(QString, result);
    TestEnvironment env;
    Opened o(env);
    // Fills the global table directly, past the grid. tableReplaced() must follow, or the grid
    // would still be at the table it loaded when the window was built.
    MappingTableText::parse(before, Global::gMappingTable);
    o.window.mappingGrid().tableReplaced();
    const QString path = env.path(QStringLiteral("SetTable.txt"));
    writeFile(path, file);
    env.fileDialog.chooseNext(path);
    if (answer != 0)
        env.messages.answerNext(answer);
    o.click(3);

    QCOMPARE(textOf(Global::gMappingTable), after);
    // A copy, so that the question can be taken off the front and the final message checked at
    // index 0 whether or not a question came first.
    QList<ScriptedMessageBox::Shown> shown = env.messages.shown;
    if (answer != 0) {
        QVERIFY(!shown.isEmpty());
        const ScriptedMessageBox::Shown question = shown.takeFirst();
        QCOMPARE(question.text, QStringLiteral("Sollen die vorhandenen Zeilen der Zuordnungstabelle gelöscht werden? "
                                               "Achtung: Wenn Sie <Nein> wählen, so werden die Daten an die Tabelle "
                                               "angehängt (keine Prüfung auf Vorhandensein von Daten)!"));
        QCOMPARE(question.style, MsgBox::YesNoCancel + MsgBox::Question + MsgBox::DefaultButton1);
        QCOMPARE(question.title, QStringLiteral("Importieren einer Textdatei"));
    }
    QCOMPARE(shown.size(), result.isEmpty() ? 0 : 1);
    // The counting message marks a finished import, even one of 0 rows. It comes with the
    // information style and sets the change flag; the refusal of an empty file does neither.
    const bool imported = result.startsWith(QStringLiteral("Es wurden"));
    if (!result.isEmpty()) {
        QCOMPARE(shown[0].text, result);
        QCOMPARE(shown[0].style, imported ? int(MsgBox::Information) : MsgBox::Exclamation);
        QCOMPARE(shown[0].title, imported ? QStringLiteral("Information") : QStringLiteral("Nicht möglich!"));
    }
    QCOMPARE(o.page().blnSettingsChanged(), imported);
    // Entry 0 of the table is no data row, so a size of 4 means 3 rows. The grid's last position
    // counts from 0: it is 2 for 3 rows and -1 for an empty table.
    const int rowsAfter = static_cast<int>(Global::gMappingTable.size()) - 1;
    QCOMPARE(o.window.mappingGrid().lngSettingsLastPos(0), rowsAfter - 1);
    QCOMPARE(o.window.mappingGrid().GridSettingTables(0)->Rows(), rowsAfter);
    QCOMPARE(env.registry->values.value(kKey + QStringLiteral("PathImport")), o.folder());
    QVERIFY(env.errors.reports.isEmpty());
}

void TestSettingsFileCommands::importStartsInTheRememberedFolder()
{
    TestEnvironment env;
    Opened o(env);
    // A remembered folder that does not exist is not passed on: the dialog gets an empty initial
    // folder. Once the value names an existing folder, the second request below carries it.
    env.registry->values.insert(kKey + QStringLiteral("PathImport"), env.path(QStringLiteral("gibt es nicht")));
    env.fileDialog.cancelNext();
    o.click(3);
    QCOMPARE(env.fileDialog.requests.size(), 1);
    const FileDialogRequest& request = env.fileDialog.requests[0];
    QVERIFY(!request.save);
    QCOMPARE(request.title, QStringLiteral("Datei für den Import der Zuordnungstabelle auswählen:"));
    QCOMPARE(request.fileName, QStringLiteral("SetTable.txt"));
    QCOMPARE(request.defaultExtension, QStringLiteral("txt"));
    QCOMPARE(request.flags, 4096);
    QCOMPARE(request.initialFolder, QString());

    env.registry->values.insert(kKey + QStringLiteral("PathImport"), o.folder());
    env.fileDialog.cancelNext();
    o.click(3);
    QCOMPARE(env.fileDialog.requests[1].initialFolder, o.folder());
}

// A cancelled dialog ends the command before anything is touched: no question, no stored folder,
// no change flag.
void TestSettingsFileCommands::importCancelled()
{
    TestEnvironment env;
    Opened o(env, table({car()}));
    env.fileDialog.cancelNext();
    o.click(3);
    QCOMPARE(textOf(Global::gMappingTable), textOf(table({car()})));
    QVERIFY(!env.registry->values.contains(kKey + QStringLiteral("PathImport")));
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(!o.page().blnSettingsChanged());
    QVERIFY(env.errors.reports.isEmpty());
}

void TestSettingsFileCommands::importSkipsALineWithAnOverflowingBound()
{
    TestEnvironment env;
    Opened o(env);
    QByteArray overflowing = kCarLine;
    // The ten digits fill the column of the upper bound at offset 30 exactly, so the line keeps
    // its length. 2147483648 is one more than a 32-bit int can hold.
    overflowing.replace(30, 10, "2147483648");
    const QString path = env.path(QStringLiteral("SetTable.txt"));
    writeFile(path, kHeader + overflowing + "\r\n" + kGasTruckLine + "\r\n");
    env.fileDialog.chooseNext(path);
    o.click(3);
    // The error is reported by the procedure that reads a single line, and the import goes on with
    // the next one: the truck is taken over and the count is 1 of 2.
    QCOMPARE(reportedProcedures(env), QStringList{"ReadLine"});
    QCOMPARE(env.errors.reports[0].ErrorNr, 6);
    QCOMPARE(textOf(Global::gMappingTable), textOf(table({gasTruck()})));
    QCOMPARE(env.messages.shown.last().text, QStringLiteral("Es wurden 1 von 2 enthaltenen Zeilen importiert werden."));
}

void TestSettingsFileCommands::importOfAFolderIsAnAccessError()
{
    TestEnvironment env;
    Opened o(env, table({car()}));
    const QString folder = env.path(QStringLiteral("SetTable.txt"));
    // A folder under the name of the file can be chosen but not read. No message appears although
    // the table has a row, which shows that the file is read before the user is asked about the
    // existing rows.
    QVERIFY(QDir().mkpath(folder));
    env.fileDialog.chooseNext(folder);
    o.click(3);
    QCOMPARE(reportedProcedures(env), QStringList{"cmdButtonsTabSttings_Click"});
    QCOMPARE(env.errors.reports[0].ErrorNr, 75);
    QCOMPARE(textOf(Global::gMappingTable), textOf(table({car()})));
    QVERIFY(env.messages.shown.isEmpty());
}

void TestSettingsFileCommands::exportThenImportGivesTheSameRows()
{
    TestEnvironment env;
    // The same row twice, with another in between, shows that order and duplicates survive the way
    // out and back.
    const QVector<tMappingRow> rows = table({gasTruck(), car(), gasTruck()});
    Opened o(env, rows);
    const QString path = env.path(QStringLiteral("SetTable.txt"));
    env.fileDialog.chooseNext(path);
    o.click(2);
    env.fileDialog.chooseNext(path);
    // Yes replaces the rows; No would append and leave six. The answer waits through the export,
    // which asks nothing.
    env.messages.answerNext(MsgBox::Yes);
    o.click(3);
    QCOMPARE(textOf(Global::gMappingTable), textOf(rows));
    QCOMPARE(env.messages.shown.last().text, QStringLiteral("Es wurden 3 von 3 enthaltenen Zeilen importiert werden."));
    QVERIFY(env.errors.reports.isEmpty());
}

// A cell edited in the grid is still pending until its row is taken over. Export and import must
// both do that first, the export to write the new value, the import to keep it away from the new
// rows.
void TestSettingsFileCommands::rowBeingEditedIsTakenOverFirst()
{
    TestEnvironment env;
    Opened o(env, table({car()}));
    UnboundGrid& grid = *o.window.mappingGrid().GridSettingTables(0);
    // Row 0, column 2 is the upper bound of the car. The export must write 1600 where the stored
    // row has 1400.
    QVERIFY(grid.model()->setData(grid.model()->index(0, 2), QStringLiteral("1600")));
    const QString path = env.path(QStringLiteral("SetTable.txt"));
    env.fileDialog.chooseNext(path);
    o.click(2);
    QVERIFY(fileOf(path).contains("0         1600      Benzin"));

    // The edit stays with its own row and does not land on the first row imported.
    QVERIFY(grid.model()->setData(grid.model()->index(0, 2), QStringLiteral("1800")));
    writeFile(path, kHeader + kGasTruckLine + "\r\n");
    env.fileDialog.chooseNext(path);
    env.messages.answerNext(MsgBox::Yes);
    o.click(3);
    QCOMPARE(textOf(Global::gMappingTable), textOf(table({gasTruck()})));
    QVERIFY(env.errors.reports.isEmpty());
}

void TestSettingsFileCommands::testFiles_data()
{
    QTest::addColumn<int>("cancelled"); // the dialog cancelled, 0 for none
    QTest::newRow("both saved") << 0;
    QTest::newRow("dispatches cancelled") << 1;
    QTest::newRow("arrivals cancelled") << 2;
}

// Two dialogs follow each other, dispatches first. Cancelling the first ends the command;
// cancelling the second leaves the dispatches file written and the older arrivals file as it was.
void TestSettingsFileCommands::testFiles()
{
    QFETCH(int, cancelled);
    TestEnvironment env;
    Opened o(env);
    addCatalogue({"87032110", "87032190", "87033390"});
    o.page().txtTabSettings(0)->setText(QStringLiteral("123456789"));
    o.page().txtTabSettings(1)->setText(QStringLiteral("1"));
    o.page().cboMldgDetail(12)->setValue(QStringLiteral("05"));
    QString arrivals;
    QString dispatches;
    // The expected texts come from the same generator with the same input and an equal sequence of
    // draws. The button's result can then be compared byte for byte.
    QVERIFY(Global::gIntraStat->CreateTestFiles(arrivals, dispatches, QStringLiteral("123456789"), QStringLiteral("1"),
                                                QStringLiteral("05"), draws()));
    QVERIFY(dispatches.startsWith(QStringLiteral("22 ")));
    QVERIFY(arrivals.startsWith(QStringLiteral("11")));
    // 14 breaks separate 15 lines. The text itself does not need to end in a break, because the
    // command adds one when it writes the file, as the comparisons below expect.
    QCOMPARE(dispatches.count(QStringLiteral("\r\n")), 14);

    const QString dispatchesFile = env.path(QStringLiteral("TESTVER.ASC"));
    const QString arrivalsFile = env.path(QStringLiteral("TESTEIN.ASC"));
    // The older file makes a cancelled second dialog visible: alt must still be there in both
    // cancelled cases.
    writeFile(arrivalsFile, "alt");
    if (cancelled == 1)
        env.fileDialog.cancelNext();
    else
        env.fileDialog.chooseNext(dispatchesFile);
    if (cancelled == 2)
        env.fileDialog.cancelNext();
    else
        env.fileDialog.chooseNext(arrivalsFile);
    // A new sequence starting at 0 again. The draws passed to CreateTestFiles above do not move
    // this one on.
    o.window.settingsFileCommands().testFileRandom = draws();
    o.click(1);

    QCOMPARE(env.fileDialog.requests.size(), cancelled == 1 ? 1 : 2);
    const FileDialogRequest& first = env.fileDialog.requests[0];
    QVERIFY(first.save);
    QCOMPARE(first.fileName, QStringLiteral("TESTVER.ASC"));
    QCOMPARE(first.title, QStringLiteral("Testdatei Versand speichern unter:"));
    QCOMPARE(first.defaultExtension, QStringLiteral("ASC"));
    QCOMPARE(first.flags, 2050);
    QCOMPARE(first.initialFolder, QString());
    if (cancelled != 1) {
        QCOMPARE(env.fileDialog.requests[1].fileName, QStringLiteral("TESTEIN.ASC"));
        QCOMPARE(env.fileDialog.requests[1].title, QStringLiteral("Testdatei Einfuhr speichern unter:"));
        QCOMPARE(env.fileDialog.requests[1].flags, 2050);
    }
    QCOMPARE(fileOf(dispatchesFile),
             cancelled == 1 ? QByteArray() : SingleByteText::encode(dispatches + QStringLiteral("\r\n")));
    QCOMPARE(fileOf(arrivalsFile),
             cancelled == 0 ? SingleByteText::encode(arrivals + QStringLiteral("\r\n")) : QByteArray("alt"));
    // Unlike export and import, the test files leave no folder behind in the registry.
    QVERIFY(env.registry->values.isEmpty());
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(env.errors.reports.isEmpty());
}

void TestSettingsFileCommands::testFilesNeedTheCatalogue()
{
    TestEnvironment env;
    Opened o(env);
    // Box 0 and combo 12 are filled so that the message can only be about the empty catalogue. It
    // comes before any dialog is opened.
    o.page().txtTabSettings(0)->setText(QStringLiteral("123456789"));
    o.page().cboMldgDetail(12)->setValue(QStringLiteral("05"));
    o.click(1);
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].text,
             QStringLiteral("Um Testdateien zu erstellen müssen Sie zunächst Sova-Warennummern importieren!"));
    QVERIFY(env.fileDialog.requests.isEmpty());
}

void TestSettingsFileCommands::fullDiskKeepsTheOlderFile_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("test files") << 1 << "TESTVER.ASC";
    QTest::newRow("mapping table") << 2 << "SetTable.txt";
}

// A disk with the older file and no room left: the write is reported with the
// file's name and the older file stays as it was.
void TestSettingsFileCommands::fullDiskKeepsTheOlderFile()
{
    QFETCH(int, button);
    QFETCH(QString, fileName);
    FullFileSystem disk;
    // Where the disk cannot be set up, the test is skipped with the reason instead of failing.
    if (!disk.failure().isEmpty())
        QSKIP(qPrintable(disk.failure()));
    TestEnvironment env;
    Opened o(env, table({car(), gasTruck()}));
    addCatalogue({"87032110"});
    o.page().txtTabSettings(0)->setText(QStringLiteral("123456789"));
    o.page().cboMldgDetail(12)->setValue(QStringLiteral("05"));
    const QByteArray older = "older contents\r\n";
    // The older file has to be written first, as nothing fits after fill().
    QVERIFY(disk.write(fileName, older));
    QVERIFY(disk.fill());
    env.fileDialog.chooseNext(disk.path(fileName));
    // Queued for the second test file, but not to be used: the failed write of the first ends the
    // command, so one request is expected for either button.
    env.fileDialog.chooseNext(disk.path(QStringLiteral("TESTEIN.ASC")));

    o.click(button);

    QCOMPARE(reportedProcedures(env), QStringList{"cmdButtonsTabSttings_Click"});
    QCOMPARE(env.errors.reports[0].ErrorNr, 75);
    QVERIFY2(env.errors.reports[0].ErrorText.contains(disk.path(fileName)), qPrintable(env.errors.reports[0].ErrorText));
    QCOMPARE(fileOf(disk.path(fileName)), older);
    // The older file is the single file left, so a failed write may not leave a partly written or
    // temporary one beside it.
    QCOMPARE(disk.files(), QStringList{fileName});
    QCOMPARE(env.fileDialog.requests.size(), 1);
    QVERIFY(!env.registry->values.contains(kKey + QStringLiteral("PathExport")));
}

// The checks come in steps: an empty or blank box, then the beginning, then whether the rest is a
// valid address. An empty message stands for an address that is opened.
void TestSettingsFileCommands::webPage_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("message");
    const QString none = QStringLiteral("Sie haben keine Internetsite angegeben.");
    const QString noWebPage = QStringLiteral("Die Internetsite muss mit http:// oder https:// beginnen.");
    QTest::newRow("empty") << QString() << none;
    QTest::newRow("blanks only") << QStringLiteral("   ") << none;
    QTest::newRow("address") << QStringLiteral("https://meldung.statistik.example/") << QString();
    // Blanks around the address do not count in the check, yet the shell gets the text as it was
    // typed, blanks included.
    QTest::newRow("address with blanks, untrimmed") << QStringLiteral(" https://meldung.statistik.example/ ")
                                                    << QString();
    QTest::newRow("http in capitals") << QStringLiteral("HTTP://meldung.statistik.example/idev") << QString();
    QTest::newRow("local file") << QStringLiteral("file:///etc/passwd") << noWebPage;
    QTest::newRow("bare path to a script") << QStringLiteral("/home/anwender/start.sh") << noWebPage;
    QTest::newRow("script") << QStringLiteral("javascript:alert(1)") << noWebPage;
    QTest::newRow("data") << QStringLiteral("data:text/html,<b>x</b>") << noWebPage;
    QTest::newRow("network share") << QStringLiteral("smb://server/freigabe/x.exe") << noWebPage;
    QTest::newRow("no scheme") << QStringLiteral("www.statistik.example") << noWebPage;
    // Beginning as it must, but no address.
    const QString invalid = QStringLiteral("Die angegebene Internetsite ist keine gültige Adresse.");
    QTest::newRow("no host") << QStringLiteral("https://") << invalid;
    QTest::newRow("http alone") << QStringLiteral("http://") << invalid;
    QTest::newRow("blank in the host") << QStringLiteral("http://exa mple.com/") << invalid;
    // The beginning is accepted in capitals, so it is the port that fails: 99999 is above the
    // highest possible port, 65535.
    QTest::newRow("port out of range") << QStringLiteral("HTTPS://meldung.statistik.example:99999/") << invalid;
    // With a single slash the required beginning is missing, so this gets the message about the
    // beginning and not the one about an invalid address.
    QTest::newRow("one slash") << QStringLiteral("http:/meldung.statistik.example") << noWebPage;
}

void TestSettingsFileCommands::webPage()
{
    QFETCH(QString, address);
    QFETCH(QString, message);
    TestEnvironment env;
    Opened o(env);
    o.page().txtTabSettings(3)->setText(address);
    o.click(4);
    const bool opened = message.isEmpty();
    // A refused address must not reach the shell at all, hence the comparison with an empty list.
    QCOMPARE(env.shell.opened, opened ? QStringList{QStringLiteral("Open ") + address} : QStringList());
    QCOMPARE(env.messages.shown.size(), opened ? 0 : 1);
    if (!opened) {
        QCOMPARE(env.messages.shown[0].text, message);
        QCOMPARE(env.messages.shown[0].style, MsgBox::OKOnly + MsgBox::Exclamation);
        QCOMPARE(env.messages.shown[0].title, QStringLiteral("Nicht möglich!"));
    }
    QVERIFY(env.errors.reports.isEmpty());
}

// Creates the application object that widgets need before it runs the slots. The moc file is
// included because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestSettingsFileCommands)
#include "tst_SettingsFileCommands.moc"
