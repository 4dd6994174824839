/*
 * Builds four read-only grids and the export selector, and feeds the grids with lines from the
 * engine's collections. A grid asks for rows through GridMldg_UnboundReadData, which finds lines
 * by zero-based position and hands that position back as the bookmark; GridMldg_RowLoaded then
 * chooses the status style in grids 0 and 1. RefreshMeldungen brings the selector, the grids and
 * the panels up to date, while LoadMeldung swaps the lines of grids 2 and 3 for those of the
 * chosen export. Both rebind a grid before refreshing its panel, because the panel looks its line
 * up by the key in the grid's current row.
 */
#include "DeclarationGrids.h"

#include "ActiveControl.h"
#include "ComponentError.h"
#include "DataCombo.h"
#include "DetailPanels.h"
#include "ErrorTrap.h"
#include "Global.h"
#include "Quietly.h"
#include "Required.h"
#include "RowBuffer.h"
#include "ScreenUnits.h"
#include "StatusPictures.h"
#include "ToolsLibrary.h"
#include "UnboundGrid.h"
#include "ValueConversion.h"
#include "cExportedMldg.h"
#include "cIntraStat.h"
#include "cMld.h"
#include "colExpMldgen.h"
#include "colMldg.h"
#include "host/IHostFormat.h"
#include "host/IHostMainForm.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>

#include <limits>

namespace {
const QString kModule = QStringLiteral("Intrastat_Main");
const QString kSelected = QStringLiteral("Selektiert");
// The array index is the state number. createGrid registers each name with the picture of that
// state and GridMldg_RowLoaded picks by the same index, so the order must not change.
const QString kStateStyles[] = {QStringLiteral("STATE0"), QStringLiteral("STATE1"), QStringLiteral("STATE2")};

// Widths in hundredths of a millimetre; the record id column is hidden.
struct ColumnDesign {
    // Both texts are turned into QString with fromLatin1, so a caption with an umlaut stored as
    // UTF-8 would come out garbled.
    const char* name;
    const char* caption;
    int width;
};
// The columns are added in this order and later addressed through ColDate to ColRecordID, so a
// column inserted or moved here needs the same change in those constants.
constexpr ColumnDesign kColumns[] = {{"Date", "Datum", 1773},     {"Client", "Kunde", 5292},
                                     {"Article", "Artikel", 5292}, {"Price", "Preis", 2117},
                                     {"SovaNr", "Waren-Nr.", 2646}, {"State", "Status", 1402},
                                     {"RecordID", "RecordID", 0}};

// The host writes date formats with "m" for the month and "n" for minutes.
QString qtDateFormat(const QString& hostFormat)
{
    // Works on runs of equal characters and quotes whatever is not a date or time letter, so that
    // Qt takes it literally. "dd.mm.yyyy hh:nn" becomes "dd'.'MM'.'yyyy' 'hh':'mm".
    QString result;
    QChar previousLetter;
    for (int i = 0; i < hostFormat.size();) {
        const QChar c = hostFormat[i];
        int run = 1;
        while (i + run < hostFormat.size() && hostFormat[i + run] == c)
            ++run;
        const QChar lower = c.toLower();
        QString token(run, lower);
        // An m directly after the hours also means minutes: "hh:mm" stays "hh:mm", while the mm in
        // "dd.mm" becomes MM, which is Qt's letter for the month.
        if (lower == u'm')
            token.fill(previousLetter == u'h' ? u'm' : u'M');
        else if (lower == u'n')
            token.fill(u'm');
        else if (lower != u'd' && lower != u'y' && lower != u'h' && lower != u's')
            token = u'\'' + QString(run, c).replace(u'\'', QStringLiteral("''")) + u'\'';
        // Separators leave the previous letter alone; otherwise the colon in "hh:mm" would hide
        // the h and the minutes would turn into months.
        if (c.isLetter())
            previousLetter = lower;
        result += token;
        i += run;
    }
    return result;
}

QString exportRow(const cExportedMldg& item, const QString& hostDateFormat)
{
    // The part before the bar is the key column, the rest the description. Export 7 for March 2024
    // gives "7|Nr. 7: 3/2024 vom " and the date, so the selector's value is the export number that
    // LoadMeldung reads.
    const QString number = QString::number(item.ExportID());
    return number + QStringLiteral("|Nr. ") + number + QStringLiteral(": ") + QString::number(item.ExportMonth())
           + u'/' + QString::number(item.ExportYear()) + QStringLiteral(" vom ")
           + item.ExportDate().toString(qtDateFormat(hostDateFormat));
}

IHostFormat& hostFormat()
{
    return Required::object(Required::object(Global::objHostMainForm).ZUB_Translate1());
}
}

// The grids and the selector row are created with the window as parent and are kept here as plain
// pointers. createGrid already uses m_receiver, which works because members are constructed before
// this body runs.
DeclarationGrids::DeclarationGrids(QWidget* window) : m_window(window)
{
    for (int index = 0; index < Count; ++index)
        m_grids[index] = createGrid(index, window);

    m_selectorRow = new QWidget(window);
    auto* row = new QHBoxLayout(m_selectorRow);
    row->setContentsMargins(0, 0, 0, 0);
    m_selectorLabel = new QLabel(QStringLiteral("Spezielle Meldung anzeigen:"), m_selectorRow);
    m_cboSelectExported = new DataCombo(m_selectorRow);
    ActiveControl::setName(m_cboSelectExported, QStringLiteral("cboSelectExported"));
    m_cboSelectExported->defineColumns({{QStringLiteral("Key"), 1058}, {QStringLiteral("Description"), 5953}});
    m_cboSelectExported->setMinimumWidth(ScreenUnits::fromHundredthsOfMillimetre(*m_cboSelectExported, 5953));
    m_selectorLabel->setBuddy(m_cboSelectExported);
    row->addWidget(m_selectorLabel);
    row->addWidget(m_cboSelectExported);
    row->addStretch();
    QObject::connect(m_cboSelectExported, &DataCombo::Click, &m_receiver,
                     [this] { cboSelectExported_Click(); });
}

UnboundGrid* DeclarationGrids::createGrid(int index, QWidget* window)
{
    auto* grid = new UnboundGrid(window);
    ActiveControl::setName(grid, QStringLiteral("GridMldg"), index);
    for (const ColumnDesign& column : kColumns)
        grid->AddColumn(QString::fromLatin1(column.name), QString::fromLatin1(column.caption),
                        ScreenUnits::fromHundredthsOfMillimetre(*grid, column.width));
    grid->setColumnHidden(ColRecordID, true);
    grid->setColumnWidestValue(ColDate, QDate(2000, 12, 31));
    // The widest amount the panels' 32-bit inputs take.
    grid->setColumnWidestValue(ColPrice, std::numeric_limits<qint32>::min());
    grid->setColumnWidestValue(ColSovaNr, QStringLiteral("99999999"));
    grid->setAllowUpdate(false);
    grid->setAllowAddNew(false);
    grid->setAllowDelete(false);
    grid->setStyleSet(kSelected, GridStyleSet{Qt::white, QColor(0, 0, 128), {}});
    // Status pictures exist for the open grids alone. Grids 2 and 3 hide the column but still have
    // it, so the column numbers stay the same in all four.
    if (index < 2) {
        for (int state = 0; state < 3; ++state)
            grid->setStyleSet(kStateStyles[state], GridStyleSet{{}, {}, StatusPictures::of(state)});
    } else {
        grid->setColumnHidden(ColState, true);
    }
    // Captured by value in both lambdas, so that the shared handlers can tell which grid is asking
    // after createGrid has returned.
    const auto gridIndex = static_cast<qint16>(index);
    QObject::connect(grid, &UnboundGrid::UnboundReadData, &m_receiver,
                     [this, gridIndex](RowBuffer& buffer, const QVariant& start, bool backward) {
                         GridMldg_UnboundReadData(gridIndex, buffer, start, backward);
                     });
    QObject::connect(grid, &UnboundGrid::RowLoaded, &m_receiver,
                     [this, gridIndex](const QVariant& bookmark) { GridMldg_RowLoaded(gridIndex, bookmark); });
    return grid;
}

UnboundGrid* DeclarationGrids::GridMldg(int Index) const
{
    if (Index < 0 || Index >= Count)
        throw ComponentError::of(ErrorNumber::SubscriptOutOfRange);
    return m_grids[Index];
}

colMldg& DeclarationGrids::lines(int Index)
{
    // Fetched anew on each call, so callers work with the engine that is set at that moment. It is
    // also checked before the index.
    cIntraStat& engine = Required::object(Global::gIntraStat);
    switch (Index) {
    case 0: return Required::object(engine.colMldgOpenVK());
    case 1: return Required::object(engine.colMldgOpenEK());
    case 2: return Required::object(engine.colMldgDoneVK());
    case 3: return Required::object(engine.colMldgDoneEK());
    default: throw ComponentError::of(ErrorNumber::SubscriptOutOfRange);
    }
}

QString DeclarationGrids::currentKey(int Index) const
{
    // The column is hidden but still filled by GridMldg_UnboundReadData. DetailPanels passes this
    // text to the collection as a key, unlike the read handler, which passes a position.
    return GridMldg(Index)->ColumnText(ColRecordID);
}

// Meant to run once: the price caption is read back and extended, so "Preis" followed by the
// currency sign would get a second sign on another call.
void DeclarationGrids::applyHostFormats()
{
    ToolsLibrary& tools = Required::object(Global::objTools);
    const IHostFormat& format = hostFormat();
    for (UnboundGrid* grid : m_grids) {
        tools.FormatControl(grid);
        grid->setColumnNumberFormat(ColPrice, format.Format_Currency2US());
        grid->setColumnCaption(ColPrice, grid->ColumnCaption(ColPrice) + u' ' + format.Character_Currency2());
    }
}

void DeclarationGrids::GridMldg_UnboundReadData(qint16 Index, RowBuffer& RowBuf, const QVariant& StartLocation,
                                                bool ReadPriorRows)
{
    const int wanted = RowBuf.RowCount();
    // Declared before the trap because the exit step refers to it: locals are destroyed in reverse
    // order, so the counter outlives the trap.
    int filled = 0;
    ErrorTrap trap(kModule, QStringLiteral("GridMldg_UnboundReadData"));
    // Only the slots filled before a failure are handed to the grid.
    trap.atExit([&] { RowBuf.setRowCount(filled); });
    trap.run([&] {
        const colMldg& collection = lines(Index);
        const qint32 n = collection.Count();
        const int step = ReadPriorRows ? -1 : 1;
        qint32 position = 0;
        // A null start means reading from the first line, or from the last one when going
        // backwards. Otherwise the start row itself is left out: bookmark 4 continues at 5
        // forwards and at 3 backwards.
        if (ValueConversion::isNull(StartLocation))
            position = ReadPriorRows ? n - 1 : 0;
        else
            position = ValueConversion::toLong(StartLocation) + step;
        for (int slot = 0; slot < wanted; ++slot) {
            // Ends the read at either end of the collection. With 3 lines and 10 wanted rows,
            // slots 0 to 2 are filled and the row count drops to 3; an empty collection gives 0.
            if (position < 0 || position > n - 1)
                break;
            // Positions and bookmarks count from 0, the collection from 1.
            const cMld& line = *collection.Item(position + 1);
            RowBuf.setValue(slot, ColDate, line.DateOfDeal());
            RowBuf.setValue(slot, ColClient, line.ClientDesc());
            RowBuf.setValue(slot, ColArticle, line.DescrIntern());
            RowBuf.setValue(slot, ColPrice, ReturnPositiveValue(line.Invoice(), line.Statistic()));
            RowBuf.setValue(slot, ColSovaNr, line.SovaNumber());
            RowBuf.setValue(slot, ColState, line.State());
            RowBuf.setValue(slot, ColRecordID, line.RecID());
            RowBuf.setBookmark(slot, position);
            ++filled;
            position += step;
        }
    });
}

void DeclarationGrids::GridMldg_RowLoaded(qint16 Index, const QVariant& Bookmark)
{
    ErrorTrap trap(kModule, QStringLiteral("GridMldg_RowLoaded"));
    trap.run([&] {
        if (Index > 1 || ValueConversion::isNull(Bookmark) || Bookmark.toString().isEmpty())
            return;
        UnboundGrid& grid = *GridMldg(Index);
        const double state = ValueConversion::numberAtStart(grid.CellText(ColState, Bookmark));
        // Any state other than 0 and 1 gets the third style, so an unexpected number cannot index
        // past the array.
        grid.setCellStyleSet(ColState, kStateStyles[state == 0 ? 0 : state == 1 ? 1 : 2]);
    });
}

// Used for the price column: the invoice amount if it is above zero, otherwise the statistical
// value as it stands. 0 and 250 give 250; 0 and 0 give 0.
qint32 DeclarationGrids::ReturnPositiveValue(qint32 First, qint32 Second)
{
    return First > 0 ? First : Second;
}

void DeclarationGrids::LoadMeldungen()
{
    ErrorTrap trap(kModule, QStringLiteral("LoadMeldungen"));
    trap.run([&] {
        m_cboSelectExported->RemoveAll();
        const colExpMldgen& exported = Required::object(Required::object(Global::gIntraStat).Exported());
        if (exported.Count() > 0) {
            for (const auto& item : exported)
                m_cboSelectExported->AddItem(exportRow(*item, hostFormat().Format_Date()));
        } else {
            m_cboSelectExported->setText(QString());
        }
        m_grids[2]->ReBind();
        m_grids[3]->ReBind();
    });
}

void DeclarationGrids::RefreshMeldungen()
{
    ErrorTrap trap(kModule, QStringLiteral("RefreshMeldungen"));
    trap.run([&] {
        // Comes first because it empties and refills the selector, whose rows the setValue call
        // below refers to.
        LoadMeldungen();
        const colExpMldgen& exported = Required::object(Required::object(Global::gIntraStat).Exported());
        // The engine's reload left the newest export's lines in the submitted collections.
        m_shownExport = exported.Count() > 0 ? exported.Item(1)->ExportID() : 0;
        if (exported.Count() > 0)
            m_cboSelectExported->setValue(m_shownExport);
        for (int index = 0; index < Count; ++index) {
            m_grids[index]->ReBind();
            refreshPanel(index);
        }
    });
}

void DeclarationGrids::LoadMeldung()
{
    ErrorTrap trap(kModule, QStringLiteral("LoadMeldung"));
    trap.run([&] {
        const qint32 exportId = ValueConversion::toLong(ValueConversion::numberAtStart(m_cboSelectExported->Value()));
        // The second argument is not the grid index: purchases in grid 3 pass 1, sales in grid 2
        // pass 2. m_shownExport changes only after both calls, so an exception here leaves the
        // former number in place.
        lines(3).LoadExport(exportId, 1);
        lines(2).LoadExport(exportId, 2);
        // Export number 0 loads nothing: the lines shown stay those of the export before.
        if (exportId != 0)
            m_shownExport = exportId;
        m_grids[2]->ReBind();
        // An empty grid has no first row; that does not end the load.
        quietly([&] { m_grids[2]->MoveFirst(); });
        // Follows MoveFirst, since the panel shows the line of whichever row is current by then.
        refreshPanel(2);
        quietly([&] { m_grids[3]->ReBind(); });
        quietly([&] { m_grids[3]->MoveFirst(); });
        refreshPanel(3);
    });
}

void DeclarationGrids::cboSelectExported_Click()
{
    ErrorTrap trap(kModule, QStringLiteral("cboSelectExported_Click"));
    trap.run([&] {
        // Loads only while the selector is the active control, so a Click raised with the focus
        // elsewhere leaves the submitted lines alone.
        if (ActiveControl::is(m_window, QStringLiteral("cboSelectExported")))
            LoadMeldung();
    });
}

// Does nothing until setDetailPanels has supplied the panels. The handler evaluates the index
// alone; the -10 and 0 merely fill its parameters.
void DeclarationGrids::refreshPanel(int index)
{
    // The panel refresh skips its own failing steps and never reports.
    if (m_panels)
        quietly([&] { m_panels->GridMldg_RowColChange(static_cast<qint16>(index), -10, 0); });
}
