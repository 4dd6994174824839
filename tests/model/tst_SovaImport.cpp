/*
 * Checks how colSovaNos imports a list file of fixed-width lines into the table IntrastatSova.
 * Each test creates a TestEnvironment before its collection, writes a file with writeList, calls
 * ReadFromFile and compares the table, the collection, the messages and the error reports. A
 * successful import replaces the rows between two bounds with the file's lines in that range, and
 * the collection then reflects the whole table. A refused file or a failing row must leave table
 * and collection unchanged and no transaction open.
 */
#include "ComponentError.h"
#include "Global.h"
#include "HostDatabase.h"
#include "IMessageBox.h"
#include "IMouseCursor.h"
#include "SingleByteText.h"
#include "ReportList.h"
#include "TestEnvironment.h"
#include "colSovaNos.h"

#include <QtTest>

namespace {
// The title over the three message bodies that follow. The tests compare these texts character by
// character, so a change of wording in the program has to be repeated here.
const QString kWrongStructure = QStringLiteral("Falsche Dateistruktur, Import wird abgebrochen!");
const QString kWrongLength = QStringLiteral("Die Satzlänge in (mindestens) einer Zeile der angegebenen Datei "
                                            "entspricht nicht der erwarteten Satzlänge!");
const QString kNotNumeric = QStringLiteral("Die Sova Nummer in (mindestens) einer Zeile der angegebenen Datei "
                                           "entspricht nicht der erwarteten Definition (numerisch)!");
const QString kNulCharacter = QStringLiteral("Die Warenbezeichnung oder die Maßeinheit in (mindestens) einer Zeile "
                                             "der angegebenen Datei enthält ein unzulässiges Zeichen (Zeichencode 0)!");

// One line of the list file: number, two unused characters, three description
// parts, unit text and unit code, each in its fixed width.
QString listLine(const QString& number, const QString& part1 = QStringLiteral("Beschreibung"),
                 const QString& part2 = {}, const QString& part3 = {}, const QString& unitText = {},
                 const QString& unitCode = {}, const QString& unused = {})
{
    // The last argument of leftJustified cuts text that is too long, so the line has 8 + 2 + 110 +
    // 120 + 18 + 16 + 2 = 276 characters whatever is passed in. Tests of a wrong length must
    // therefore alter the finished line.
    return number.leftJustified(8, QLatin1Char(' '), true) + unused.leftJustified(2, QLatin1Char(' '), true)
           + part1.leftJustified(110, QLatin1Char(' '), true) + part2.leftJustified(120, QLatin1Char(' '), true)
           + part3.leftJustified(18, QLatin1Char(' '), true) + unitText.leftJustified(16, QLatin1Char(' '), true)
           + unitCode.leftJustified(2, QLatin1Char(' '), true);
}

// Overwrites the same file on each call, so an environment holds one list at a time. An empty
// string becomes a line with nothing but its line end.
QString writeList(TestEnvironment& env, const QStringList& lines)
{
    const QString path = env.path(QStringLiteral("liste.txt"));
    // Opened without text mode, so the line ends written below reach the file unaltered on every
    // platform.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write the list file");
    for (const QString& line : lines)
        file.write(SingleByteText::encode(line + QStringLiteral("\r\n")));
    return path;
}

// The description 'alt' marks a row as present before the import, and the audit columns are left
// out, so imported rows can be told from these.
void insertSova(TestEnvironment& env, qint32 recordId, const QString& number)
{
    env.db().Execute(QStringLiteral("INSERT INTO IntrastatSova (RecordID, InSoProductNumber, "
                                    "InSoProductDescription, InSoSpecAmount) VALUES (?, ?, 'alt', '00')"),
                     {recordId, number});
}

// The three numbers lie far enough apart for a range to take in some and leave others, which the
// expected tables in ranges_data rely on.
void seed(TestEnvironment& env)
{
    insertSova(env, 1, QStringLiteral("01000000"));
    insertSova(env, 2, QStringLiteral("05000000"));
    insertSova(env, 3, QStringLiteral("90000000"));
}

// Keeps duplicates: a number stored in two rows appears twice in the list.
QStringList numbersInTable(TestEnvironment& env)
{
    QStringList numbers;
    auto rs = env.db().OpenRecordset(
        QStringLiteral("SELECT InSoProductNumber FROM IntrastatSova ORDER BY InSoProductNumber"), 4);
    for (; !rs->IsEOF(); rs->MoveNext())
        numbers << rs->Fields(0).Value().toString();
    return numbers;
}

// Takes in every column, audit data included, so two equal dumps mean that no row was touched,
// added or dropped. The sorting is needed because SQL promises no order without it.
QStringList tableDump(TestEnvironment& env)
{
    QStringList rows;
    auto rs = env.db().OpenRecordset(QStringLiteral("SELECT * FROM IntrastatSova ORDER BY RecordID"), 4);
    for (; !rs->IsEOF(); rs->MoveNext()) {
        QStringList values;
        for (int i = 0; i < rs->FieldCount(); ++i)
            values << rs->Fields(i).Value().toString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// Runs a probe while a message is on the screen.
class ProbingMessageBox : public IMessageBox {
public:
    // Records the text before the probe runs and answers OK at once. The probe is called from
    // inside the code that shows the message, so it sees the state the database has while a user
    // would be reading.
    int show(const QString& text, int style, const QString& title) override
    {
        Q_UNUSED(style);
        Q_UNUSED(title);
        shown << text;
        if (probe)
            probe();
        return MsgBox::OK;
    }
    // May stay empty; show then just records the text.
    std::function<void()> probe;
    QStringList shown;
};

QString countMessage(int count)
{
    return QStringLiteral("Es wurden %1 Datensätze für die Aussenhandelsstatistik eingelesen.").arg(count);
}
}

class TestSovaImport : public QObject {
    Q_OBJECT
private slots:
    void importReplacesRange();
    void countIsShownAfterTheCommit();
    // Qt Test calls the slot ending in _data first and then runs the slot without that ending once
    // for each row it made.
    void ranges_data();
    void ranges();
    void badFileLeavesEverything_data();
    void badFileLeavesEverything();
    void rowValues_data();
    void rowValues();
    void missingFile();
    void numberTwiceInFile();
    void refusedRowRollsBack();
    void boundWithoutNumberRollsBack();
};

void TestSovaImport::importReplacesRange()
{
    TestEnvironment env;
    insertSova(env, 1, QStringLiteral("01000000"));
    insertSova(env, 2, QStringLiteral("02000000"));
    insertSova(env, 3, QStringLiteral("05000000"));
    // Of these three lines the first two lie between 01000000 and 03000000, so the count shown is
    // 2. In the table 01000000 and 02000000 fall in the range and go, while 05000000 stays. That
    // 01000000 disappears shows that the start bound is included.
    const QString path = writeList(env, {listLine(QStringLiteral("01000001")),
                                         listLine(QStringLiteral("02000000"), QStringLiteral("neu")),
                                         listLine(QStringLiteral("09000000"))});
    colSovaNos col;
    QVERIFY(col.ReadFromFile(path, QStringLiteral("01000000"), QStringLiteral("03000000")));

    QCOMPARE(numbersInTable(env), QStringList({"01000001", "02000000", "05000000"}));
    QCOMPARE(env.scalar(QStringLiteral("SELECT InSoProductDescription FROM IntrastatSova WHERE "
                                       "InSoProductNumber='02000000'"))
                 .toString(),
             QStringLiteral("neu"));
    // The row that was kept has no audit data from insertSova, so the two imported rows are the
    // ones that match. Counting distinct record numbers also shows that each got a number of its
    // own.
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(DISTINCT RecordID) FROM IntrastatSova WHERE CreateBy='Tester' "
                                       "AND ChangeBy='Tester' AND CreateDate IS NOT NULL AND ChangeDate IS NOT NULL"))
                 .toInt(),
             2);
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].text, countMessage(2));
    QCOMPARE(env.messages.shown[0].style, MsgBox::Information | MsgBox::OKOnly);
    QCOMPARE(env.messages.shown[0].title, QStringLiteral("Information:"));
    // One pair of changes means that the hourglass was set once and taken back.
    QCOMPARE(env.cursor.changes, QList<int>({MousePointer::Hourglass, MousePointer::Default}));
    // Three and not two: after the import the collection also holds 05000000, which the import did
    // not touch.
    QCOMPARE(col.Count(), 3);
    QCOMPARE(col.Item(QStringLiteral("02000000"))->Description(), QStringLiteral("neu"));
    QVERIFY(!env.db().InTransaction());

    // The same range once more: every number stays there once.
    QVERIFY(col.ReadFromFile(path, QStringLiteral("01000000"), QStringLiteral("03000000")));
    QCOMPARE(numbersInTable(env), QStringList({"01000001", "02000000", "05000000"}));
    QCOMPARE(col.Count(), 3);
    QCOMPARE(reportsOf(env), QStringList());
}

void TestSovaImport::countIsShownAfterTheCommit()
{
    TestEnvironment env;
    seed(env);
    colSovaNos col;
    QVERIFY(col.Init());
    ProbingMessageBox box;
    // From here on messages go to the probing box, so the test reads box.shown instead of
    // env.messages.
    Global::ui.messageBox = &box;
    // No COUNT(*) can give -1, so a probe that did not run is noticed.
    int othersSee = -1;
    bool othersMayWrite = false;
    box.probe = [&] {
        // Another workstation, while the count message is open.
        HostDatabase other(env.location());
        // A second connection sees committed rows. One row means that the deletion of the three
        // seeded rows and the new row are both committed; three would mean that the message came
        // too early.
        auto rs = other.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM IntrastatSova"), 4);
        othersSee = rs->Fields(0).Value().toInt();
        other.BeginTrans();
        // Matches no row, so the data stays as it is, yet it is a writing statement inside a
        // transaction. If it were refused because the import still held a lock, the flag below
        // would stay false.
        other.Execute(QStringLiteral("UPDATE IntrastatSova SET ChangeBy = ? WHERE 1 = 0"), {QStringLiteral("B")});
        other.CommitTrans();
        othersMayWrite = true;
    };
    QVERIFY(col.ReadFromFile(writeList(env, {listLine(QStringLiteral("02000000"))}), QString(), QString()));
    QCOMPARE(box.shown, QStringList({countMessage(1)}));
    QCOMPARE(othersSee, 1);
    QVERIFY(othersMayWrite);
    QCOMPARE(numbersInTable(env), QStringList({"02000000"}));
    QCOMPARE(col.Count(), 1);
}

void TestSovaImport::ranges_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("deleteAll");
    QTest::addColumn<QStringList>("table");
    QTest::addColumn<int>("count");

    // The empty lines before, between and after the numbers have to be skipped and not taken for
    // lines of a wrong length.
    const QStringList two = {QString(), listLine(QStringLiteral("02000000")), QString(),
                             listLine(QStringLiteral("06000000")), QString()};
    // An import without any number still clears its range. 01000000 and 05000000 go, so the end
    // bound is included as well, and 90000000 stays.
    QTest::newRow("only empty lines") << QStringList({QString(), QString()}) << "01000000" << "05000000" << false
                                      << QStringList({"90000000"}) << 0;
    // The range takes 05000000 out of the table, but neither 02000000 nor 06000000 lies in it, so
    // nothing comes in.
    QTest::newRow("nothing in range") << two << "04000000" << "05500000" << false
                                      << QStringList({"01000000", "90000000"}) << 0;
    // Without bounds the whole table is replaced by the whole file.
    QTest::newRow("both bounds empty") << two << "" << "" << false << QStringList({"02000000", "06000000"}) << 2;
    // A reversed range is no error: it deletes nothing, imports nothing and reports a count of 0.
    QTest::newRow("start above end") << two << "06000000" << "02000000" << false
                                     << QStringList({"01000000", "05000000", "90000000"}) << 0;
    // The flag widens the deletion to the whole table, so 90000000 goes too. The bounds still
    // choose the lines of the file, which leaves out 06000000.
    QTest::newRow("all, then a range") << two << "01000000" << "03000000" << true << QStringList({"02000000"}) << 1;
    // Bounds count by their numeric value: "1" lies below 01000000 and "5000000" equals 05000000,
    // so both rows go. Compared as text, 01000000 would sort before "1" and stay.
    QTest::newRow("short bounds") << two << "1" << "5000000" << false << QStringList({"02000000", "90000000"}) << 1;
}

void TestSovaImport::ranges()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QStringList, table);
    QFETCH(int, count);
    TestEnvironment env;
    seed(env);
    QFETCH(bool, deleteAll);
    // The choice to delete everything reaches the import through this global and not through a
    // parameter, so it must be set before the call.
    Global::gDlgDeleteAll = deleteAll;
    colSovaNos col;
    QVERIFY(col.ReadFromFile(writeList(env, lines), start, end));
    QCOMPARE(numbersInTable(env), table);
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].text, countMessage(count));
    QCOMPARE(col.Count(), table.size());
    QCOMPARE(reportsOf(env), QStringList());
}

void TestSovaImport::badFileLeavesEverything_data()
{
    QTest::addColumn<QString>("badLine");
    QTest::addColumn<QString>("message");

    const QString good = listLine(QStringLiteral("87032319"));
    // A good line has 276 characters; this row is one short and the next one too long.
    QTest::newRow("275 characters") << good.left(275) << kWrongLength;
    QTest::newRow("277 characters") << good + QLatin1Char('x') << kWrongLength;
    // The number still fills its eight characters, so the length is right and the letters are what
    // the import has to object to.
    QTest::newRow("letters in the number") << listLine(QStringLiteral("8703AB19")) << kNotNumeric;
    // No text column of a server database can hold the NUL character; neither engine takes it.
    QTest::newRow("NUL in the description")
        << listLine(QStringLiteral("87032319"), QStringLiteral("Pkw"), QStringLiteral("neu") + QChar(0)) << kNulCharacter;
    // The NUL counts as one of the 16 characters of the unit text, so the line keeps its full
    // length and passes that check.
    QTest::newRow("NUL in the unit")
        << listLine(QStringLiteral("87032319"), QStringLiteral("Pkw"), {}, {}, QStringLiteral("St") + QChar(0),
                    QStringLiteral("12"))
        << kNulCharacter;
}

void TestSovaImport::badFileLeavesEverything()
{
    QFETCH(QString, badLine);
    QFETCH(QString, message);
    TestEnvironment env;
    seed(env);
    colSovaNos col;
    QVERIFY(col.Init());
    // Taken after Init, so that it shows the state just before the import and anything Init might
    // do is not counted against it.
    const QStringList before = tableDump(env);

    // A hundred good lines, 87000000 to 87000099, come before the bad one, and another good one
    // follows. Rows written or deleted before the bad line was met would show in the dump. With
    // empty bounds the import would otherwise replace the whole table.
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << listLine(QStringLiteral("870%1").arg(i, 5, 10, QLatin1Char('0')));
    lines << badLine << listLine(QStringLiteral("87032319"));
    QVERIFY(!col.ReadFromFile(writeList(env, lines), QString(), QString()));

    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].text, message);
    QCOMPARE(env.messages.shown[0].style, MsgBox::Exclamation | MsgBox::OKOnly);
    QCOMPARE(env.messages.shown[0].title, kWrongStructure);
    QCOMPARE(tableDump(env), before);
    // The collection keeps the three items loaded by Init, in their old order.
    QCOMPARE(col.Count(), 3);
    QCOMPARE(col.Item(1)->Number(), QStringLiteral("01000000"));
    // A bad file is a matter for the user's message and leaves no error report.
    QCOMPARE(reportsOf(env), QStringList());
    QVERIFY(!env.db().InTransaction());
    QCOMPARE(env.cursor.pointer(), MousePointer::Default);
}

void TestSovaImport::rowValues_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("specAmount");

    // Without code and text the unit is stored as "00", not as an empty text.
    QTest::newRow("blank unit") << listLine(QStringLiteral("87032319"), QStringLiteral("Pkw")) << "Pkw" << "00";
    QTest::newRow("unit code and text")
        << listLine(QStringLiteral("87032319"), QStringLiteral("Pkw"), {}, {}, QStringLiteral("Stück"),
                    QStringLiteral("12"))
        << "Pkw" << "12Stück";
    // A code of one digit is filled up to two, so "5" becomes "05" before the text is appended.
    QTest::newRow("one-digit unit code")
        << listLine(QStringLiteral("87032319"), QStringLiteral("Pkw"), {}, {}, QStringLiteral("p/st"),
                    QStringLiteral("5"))
        << "Pkw" << "05p/st";
    QTest::newRow("unit code without text")
        << listLine(QStringLiteral("87032319"), QStringLiteral("Pkw"), {}, {}, {}, QStringLiteral("05")) << "Pkw"
        << "05";
    // The parts are joined with one blank each even if one is empty, so the missing middle part
    // leaves two blanks. Blanks at the end are dropped, as "Pkw" in the other rows shows.
    QTest::newRow("blank middle part")
        << listLine(QStringLiteral("87032319"), QStringLiteral("Teil A"), {}, QStringLiteral("Teil C"))
        << "Teil A  Teil C" << "00";
    // The euro sign must survive both the encoding in writeList and the decoding in the import.
    QTest::newRow("all three parts")
        << listLine(QStringLiteral("87032319"), QStringLiteral("Kraftwagen,"), QStringLiteral("neu"),
                    QStringLiteral("€ 1.000"))
        << "Kraftwagen, neu € 1.000" << "00";
    // Three full parts and two blanks make 110 + 1 + 120 + 1 + 18 = 250 characters, which must be
    // stored uncut.
    QTest::newRow("full description parts")
        << listLine(QStringLiteral("87032319"), QString(110, QLatin1Char('a')), QString(120, QLatin1Char('b')),
                    QString(18, QLatin1Char('c')))
        << QString(110, QLatin1Char('a')) + QLatin1Char(' ') + QString(120, QLatin1Char('b')) + QLatin1Char(' ')
               + QString(18, QLatin1Char('c'))
        << "00";
    QTest::newRow("characters 9 and 10 unused")
        << listLine(QStringLiteral("87032319"), QStringLiteral("Pkw"), {}, {}, {}, {}, QStringLiteral("XY"))
        << "Pkw" << "00";
    // The check for NUL covers the fields that are read. In the two unused characters a NUL does
    // no harm, unlike in the rows of badFileLeavesEverything_data.
    QTest::newRow("NUL characters where nothing is read")
        << listLine(QStringLiteral("87032319"), QStringLiteral("Pkw"), {}, {}, {}, {}, QString(2, QChar(0)))
        << "Pkw" << "00";
}

void TestSovaImport::rowValues()
{
    QFETCH(QString, line);
    TestEnvironment env;
    colSovaNos col;
    // The table starts empty and no bounds are given, so the one line must become the one row that
    // the queries below read.
    QVERIFY(col.ReadFromFile(writeList(env, {line}), QString(), QString()));
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM IntrastatSova")).toInt(), 1);
    QCOMPARE(env.scalar(QStringLiteral("SELECT InSoProductNumber FROM IntrastatSova")).toString(),
             QStringLiteral("87032319"));
    QTEST(env.scalar(QStringLiteral("SELECT InSoProductDescription FROM IntrastatSova")).toString(), "description");
    QTEST(env.scalar(QStringLiteral("SELECT InSoSpecAmount FROM IntrastatSova")).toString(), "specAmount");
}

void TestSovaImport::missingFile()
{
    TestEnvironment env;
    seed(env);
    colSovaNos col;
    // A name that does not exist, the environment's path for an empty name and an empty path all
    // get the same message, which quotes the path as it was given.
    for (const QString& path : {env.path(QStringLiteral("fehlt.txt")), env.path(QString()), QString()}) {
        // Without this the messages of the earlier paths would be counted again.
        env.messages.shown.clear();
        QVERIFY(!col.ReadFromFile(path, QString(), QString()));
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.shown[0].text,
                 QStringLiteral("Die angegebene Datei existiert nicht! ('") + path + QStringLiteral("')"));
        QCOMPARE(env.messages.shown[0].style, MsgBox::Exclamation | MsgBox::OKOnly);
        QCOMPARE(env.messages.shown[0].title, QStringLiteral("Nicht möglich!"));
    }
    // The file is looked for before the hourglass is set, so these calls leave the cursor alone.
    QVERIFY(env.cursor.changes.isEmpty());
    QCOMPARE(numbersInTable(env).size(), 3);
}

void TestSovaImport::numberTwiceInFile()
{
    TestEnvironment env;
    colSovaNos col;
    const QString path = writeList(env, {listLine(QStringLiteral("02000000"), QStringLiteral("eins")),
                                         listLine(QStringLiteral("02000000"), QStringLiteral("zwei"))});
    // The table takes both rows; the catalogue keeps the first and reports the second.
    QVERIFY(col.ReadFromFile(path, QString(), QString()));
    // The message counts rows written, so it says 2 although the collection ends up with one item.
    // The duplicate key is reported, but the import still succeeds.
    QCOMPARE(env.messages.shown[0].text, countMessage(2));
    QCOMPARE(numbersInTable(env), QStringList({"02000000", "02000000"}));
    QCOMPARE(col.Count(), 1);
    QCOMPARE(reportsOf(env), QStringList({"457 colSovaNos.Add"}));
}

void TestSovaImport::refusedRowRollsBack()
{
    TestEnvironment env;
    seed(env);
    // Makes the second line fail in the database. By then the first line has already been
    // accepted, so an unchanged dump shows that the import was rolled back as a whole.
    env.db().Execute(QStringLiteral("CREATE UNIQUE INDEX SovaUnique ON IntrastatSova (InSoProductNumber)"));
    colSovaNos col;
    QVERIFY(col.Init());
    const QStringList before = tableDump(env);
    const QString path = writeList(env, {listLine(QStringLiteral("02000000"), QStringLiteral("eins")),
                                         listLine(QStringLiteral("02000000"), QStringLiteral("zwei"))});
    QVERIFY(!col.ReadFromFile(path, QString(), QString()));
    QCOMPARE(tableDump(env), before);
    QCOMPARE(col.Count(), 3);
    // The count message belongs to a finished import; here the error report takes its place.
    QVERIFY(env.messages.shown.isEmpty());
    QCOMPARE(reportsOf(env), QStringList({"3146 colSovaNos.ReadFromFile"}));
    QVERIFY(!env.db().InTransaction());
    // The cursor must be restored on the failing path too.
    QCOMPARE(env.cursor.pointer(), MousePointer::Default);
}

void TestSovaImport::boundWithoutNumberRollsBack()
{
    TestEnvironment env;
    seed(env);
    const QStringList before = tableDump(env);
    colSovaNos col;
    // The file itself is good. The start bound "12ab" is no number, and the import answers with an
    // error report and false, not with an exception to its caller.
    QVERIFY(!col.ReadFromFile(writeList(env, {listLine(QStringLiteral("02000000"))}), QStringLiteral("12ab"),
                              QString()));
    QCOMPARE(tableDump(env), before);
    QCOMPARE(reportsOf(env), QStringList({"13 colSovaNos.ReadFromFile"}));
    QVERIFY(!env.db().InTransaction());
}

QTEST_GUILESS_MAIN(TestSovaImport)
#include "tst_SovaImport.moc"
