/*
 * Fills a keyed collection from the IntrastatSova table and replaces rows of that table from a
 * fixed-width text file. Init only reloads the collection. ReadFromFile gathers and checks the
 * file's rows in memory, then deletes and inserts in one transaction and finally reloads, so both
 * ways end in ReadElementsOfRS and Add. Results are locals set inside an ErrorTrap's run and keep
 * their initial false or null when the body is left early. The database, tools and user interface
 * come from Global and must be set before a load.
 */
#include "colSovaNos.h"

#include "ColumnValue.h"
#include "ErrorTrap.h"
#include "Global.h"
#include "HostDatabase.h"
#include "IMessageBox.h"
#include "IMouseCursor.h"
#include "LocalClock.h"
#include "SingleByteText.h"
#include "ToolsLibrary.h"
#include "ValueConversion.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {
const QString kModule = QStringLiteral("colSovaNos");
// Equals the end of the last field rowOfLine cuts: two characters from column 275 end at 276. A
// change to the field layout has to change both.
constexpr qsizetype kListLineLength = 276;
const QString kWrongStructure = QStringLiteral("Falsche Dateistruktur, Import wird abgebrochen!");

// One line of the commodity-number list file, cut into the values of its table row.
struct ListFileRow {
    QString number;
    QString description;
    QString specAmount;
};

// Expects a line already checked for its length. Columns are 1-based: 1-8 number, 11-120, 121-240
// and 241-258 description, 259-274 unit text, 275-276 unit code.
ListFileRow rowOfLine(const QString& line)
{
    const ToolsLibrary& tools = *Global::objTools;
    // The fields are cut from the line without its outer blanks; a field beyond its end yields what is left.
    const QString s = tools.TextOf(line);
    const auto field = [&](qsizetype from, qsizetype width) { return tools.TextOf(s.mid(from - 1, width)); };
    ListFileRow row;
    row.number = tools.PadText(tools.CleanNumber(s.left(8)), 8, QStringLiteral("0"), QStringLiteral("L"));
    const QString joined = field(11, 110) + QLatin1Char(' ') + field(121, 120) + QLatin1Char(' ') + field(241, 18);
    // The three parts and their two blanks come to at most 110 + 1 + 120 + 1 + 18 = 250
    // characters, the limit set here.
    row.description = tools.TextOf(joined).left(250);
    // The code moves in front of the text although it follows it in the file; ReadElementsOfRS
    // relies on this order and on the code's width of two when it splits the value again.
    row.specAmount = tools.PadText(field(275, 2), 2, QStringLiteral("0"), QStringLiteral("L")) + field(259, 16);
    return row;
}

// Accepts only the ASCII digits 0 to 9, not the digits of other scripts that QChar::isDigit would
// take, and refuses an empty text.
bool isDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

// The numeric value of a range bound; a bound that is no number cannot delimit a range.
double valueOfBound(const QString& bound)
{
    if (!isDigits(bound))
        throw ComponentError::of(ErrorNumber::TypeMismatch, bound);
    return ValueConversion::numberAtStart(bound);
}

// The next line of the file without its line end, decoded from the single-byte code page.
QString nextLine(QFile& file)
{
    // The file is opened without text mode, so a line may end in CR LF. LF has to go first:
    // "A\r\n" becomes "A\r" and then "A"; in the other order the CR would stay and count towards
    // the line length.
    QByteArray bytes = file.readLine();
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    return SingleByteText::decode(bytes);
}

const QString kInsertRow = QStringLiteral(
    "INSERT INTO IntrastatSova (InSoProductNumber, InSoProductDescription, InSoSpecAmount, CreateDate, ChangeDate, "
    "ChangeBy, CreateBy, RecordID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");

// Runs inside the caller's transaction, once for each row. The values are bound by position, so
// their order must follow the column list of kInsertRow. A single reading of the clock serves both
// dates, which makes CreateDate and ChangeDate equal on a new row.
void storeRow(HostDatabase& db, const ListFileRow& row)
{
    const QDateTime now = LocalClock::now();
    HostDatabase* dbRef = Global::objDatabase;
    const qint32 recordId = Global::objTools->NewRecordID(dbRef, QStringLiteral("IntrastatSova"), QString(), QString(), 0);
    Global::objDatabase = dbRef;
    db.Execute(kInsertRow, {ColumnValue::storedText(row.number), ColumnValue::storedText(row.description),
                            ColumnValue::storedText(row.specAmount), now, now, Global::strUserName,
                            Global::strUserName, recordId});
}
}

bool colSovaNos::Init()
{
    bool result = false;
    ErrorTrap trap(kModule, QStringLiteral("Init"));
    trap.run([&] {
        // The load only appends, so without this the former items would still be in the
        // collection.
        ClearCollection();
        result = ReadElementsOfRS();
    });
    return result;
}

void colSovaNos::Quit()
{
    ErrorTrap trap(kModule, QStringLiteral("Quit"));
    trap.run([&] { m_col.clear(); });
}

bool colSovaNos::ReadFromFile(QString SourceFile, QString SovaNrStart, QString SovaNrEnd)
{
    if (!QFileInfo(SourceFile).isFile()) {
        Global::ui.messageBox->show(QStringLiteral("Die angegebene Datei existiert nicht! ('") + SourceFile
                                        + QStringLiteral("')"),
                                    MsgBox::Exclamation | MsgBox::OKOnly, QStringLiteral("Nicht möglich!"));
        return false;
    }
    bool result = false;
    bool inTransaction = false;
    QFile file(SourceFile);
    ErrorTrap trap(kModule, QStringLiteral("ReadFromFile"));
    trap.atExit([&] {
        file.close();
        Global::ui.cursor->setPointer(MousePointer::Default);
    });
    trap.onError([&] {
        // The flag is true only between a successful BeginTrans and the end of CommitTrans; an
        // error while the file is read, or after the commit, must not roll back.
        if (inTransaction)
            Global::objDatabase->Rollback();
    });
    // A file that breaks the format changes nothing.
    const auto refuse = [&](const QString& message) {
        Global::ui.messageBox->show(message, MsgBox::Exclamation | MsgBox::OKOnly, kWrongStructure);
    };
    trap.run([&] {
        Global::ui.cursor->setPointer(MousePointer::Hourglass);
        const QString start = makeBorder(SovaNrStart, true);
        const QString end = makeBorder(SovaNrEnd, false);
        if (!file.open(QIODevice::ReadOnly))
            throw ComponentError::of(ErrorNumber::PathFileAccess, SourceFile);
        const double startValue = valueOfBound(start);
        const double endValue = valueOfBound(end);

        // The whole file is read and checked before the table is touched, so
        // that no transaction is open while a message about it waits.
        std::vector<ListFileRow> rows;
        while (!file.atEnd()) {
            const QString line = nextLine(file);
            if (line.isEmpty())
                continue;
            if (line.size() != kListLineLength) {
                refuse(QStringLiteral("Die Satzlänge in (mindestens) einer Zeile der angegebenen Datei entspricht "
                                      "nicht der erwarteten Satzlänge!"));
                // Leaves only the lambda; result is still false and no row has been deleted yet.
                return;
            }
            ListFileRow row = rowOfLine(line);
            if (!isDigits(row.number)) {
                refuse(QStringLiteral("Die Sova Nummer in (mindestens) einer Zeile der angegebenen Datei entspricht "
                                      "nicht der erwarteten Definition (numerisch)!"));
                return;
            }
            const double value = ValueConversion::numberAtStart(row.number);
            // Both bounds are inclusive: with 01000000 to 01999999, the number 01999999 is kept
            // and 02000000 skipped. Length and digits are checked before this, so a malformed line
            // outside the range still refuses the file, whereas the character check below covers
            // only rows that will be stored.
            if (startValue > value || endValue < value)
                continue;
            // NUL is no character of a description, and a server's text column cannot hold it.
            if (row.description.contains(QChar(0)) || row.specAmount.contains(QChar(0))) {
                refuse(QStringLiteral("Die Warenbezeichnung oder die Maßeinheit in (mindestens) einer Zeile der "
                                      "angegebenen Datei enthält ein unzulässiges Zeichen (Zeichencode 0)!"));
                return;
            }
            rows.push_back(std::move(row));
        }

        // The rows' record numbers, taken before the transaction: a roll-back leaves them as gaps.
        HostDatabase* dbRef = Global::objDatabase;
        Global::objTools->ReserveRecordIDs(dbRef, QStringLiteral("IntrastatSova"), static_cast<qint32>(rows.size()));
        Global::objDatabase = dbRef;
        // Registered only once the reservation has succeeded. Reserving, drawing in storeRow and
        // releasing must all name the same table.
        trap.atExit([] { Global::objTools->ReleaseRecordIDs(QStringLiteral("IntrastatSova")); });

        // Taken after objDatabase has been written back, so that the transaction runs on the
        // object the global points to now.
        HostDatabase& db = *Global::objDatabase;
        db.BeginTrans();
        inTransaction = true;
        // With the flag set, rows outside the bounds go too, while only rows within them are
        // inserted. Otherwise BETWEEN compares text, which matches numeric order only at equal
        // width: "9" sorts after "10000000", "00000009" before it. Either way the deletion also
        // runs when the file gave no row in range.
        if (Global::gDlgDeleteAll)
            db.Execute(QStringLiteral("DELETE FROM IntrastatSova"));
        else
            db.Execute(QStringLiteral("DELETE FROM IntrastatSova WHERE InSoProductNumber BETWEEN ? AND ?"),
                       {start, end});
        for (const ListFileRow& row : rows)
            storeRow(db, row);
        // Committed before the count is shown: no other workstation waits for the write lock while it is open.
        db.CommitTrans();
        inTransaction = false;
        Global::ui.messageBox->show(QStringLiteral("Es wurden ") + QString::number(rows.size())
                                        + QStringLiteral(" Datensätze für die Aussenhandelsstatistik eingelesen."),
                                    MsgBox::Information | MsgBox::OKOnly, QStringLiteral("Information:"));

        // The import is already committed, so an error in this reload leaves the new rows in the
        // table although result stays false.
        ClearCollection();
        result = ReadElementsOfRS();
    });
    return result;
}

// Key is kept in the item, while SKey is the key it is filed under in the collection;
// ReadElementsOfRS passes the number for both.
std::shared_ptr<cSovaNo> colSovaNos::Add(const QString& Key, const QString& Description, const QString& Number,
                                         const QString& SpecAmount, const QString& SpecAmNum, const QString& SKey)
{
    std::shared_ptr<cSovaNo> result;
    ErrorTrap trap(kModule, QStringLiteral("Add"));
    trap.run([&] {
        auto item = std::make_shared<cSovaNo>();
        item->Key = Key;
        item->setDescription(Description);
        item->setNumber(Number);
        item->setSpecAmKey(SpecAmNum);
        item->setSpecAmount(SpecAmount);
        // A unit code of "00" leaves the flag at its default, one such as "05" sets it.
        if (ValueConversion::numberAtStart(SpecAmNum) != 0)
            item->setSpecAmNesc(true);
        m_col.add(item, SKey);
        result = item;
    });
    return result;
}

void colSovaNos::ClearCollection()
{
    ErrorTrap trap(kModule, QStringLiteral("ClearCollection"));
    trap.run([&] { m_col.clear(); });
}

// An empty bound opens the range on its side, so two empty bounds cover 00000000 to 99999999.
// Other bounds get the same padding as the numbers in rowOfLine, which ReadFromFile needs for its
// text comparison in the DELETE.
QString colSovaNos::makeBorder(const QString& bound, bool isStart)
{
    QString result;
    ErrorTrap trap(kModule, QStringLiteral("makeBorder"));
    trap.run([&] {
        if (bound.isEmpty())
            result = isStart ? QStringLiteral("00000000") : QStringLiteral("99999999");
        else
            result = Global::objTools->PadText(bound, 8, QStringLiteral("0"), QStringLiteral("L"));
    });
    return result;
}

bool colSovaNos::ReadElementsOfRS()
{
    bool result = false;
    ErrorTrap trap(kModule, QStringLiteral("ReadElementsOfRS"));
    trap.run([&] {
        auto rs = Global::objDatabase->OpenRecordset(
            QStringLiteral("SELECT InSoProductNumber, InSoProductDescription, InSoSpecAmount FROM IntrastatSova "
                           "ORDER BY InSoProductNumber"),
            RecordsetType::ForwardOnly);
        // Fetched once before the loop and read again after each MoveNext; the indexes follow the
        // column order of the SELECT.
        const Field& numberField = rs->Fields(0);
        const Field& description = rs->Fields(1);
        const Field& specAmount = rs->Fields(2);
        const ToolsLibrary& tools = *Global::objTools;
        while (!rs->IsEOF()) {
            // The stored unit is its 2-digit code followed by its text; a code alone means no unit.
            const QString unit = tools.TextOf(specAmount);
            // For example, "05kg" gives code "05" and text "kg"; "05" has only two characters and
            // gives "00" and no text, so Add sets no unit flag.
            const bool hasUnit = unit.size() >= 3;
            const QString unitCode = hasUnit ? unit.left(2) : QStringLiteral("00");
            const QString unitText = hasUnit ? unit.mid(2) : QString();
            const QString number = ColumnValue::text(numberField);
            Add(number, ColumnValue::text(description), number, unitText, unitCode, number);
            rs->MoveNext();
        }
        rs->Close();
        result = true;
    });
    return result;
}
