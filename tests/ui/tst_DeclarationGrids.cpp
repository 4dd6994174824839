/*
 * Seeds sales and purchases, open or submitted under an export number, and checks what the
 * workspace window's four declaration grids, export selector and detail fields show. The grid
 * index runs through open sales, open purchases, submitted sales and submitted purchases. Tests
 * that read from the database insert exports and lines before openWindow(), since the collections
 * are filled by the time it returns. The bulk test instead adds to the live collection afterwards
 * and refreshes the grids itself. Expected texts are in German format, which init() fixes before
 * each test.
 */
#include "DataCombo.h"
#include "DeclarationGrids.h"
#include "DetailPanels.h"
#include "Global.h"
#include "HostDatabase.h"
#include "Intrastat_Main.h"
#include "RowBuffer.h"
#include "StatusPictures.h"
#include "TabControl.h"
#include "TestEnvironment.h"
#include "UiFixtures.h"
#include "TextBox.h"
#include "UnboundGrid.h"
#include "WorkspaceFixture.h"
#include "cIntraStat.h"
#include "cMld.h"
#include "colMldg.h"

#include <QtTest>

#include <limits>

using namespace WorkspaceFixture;

namespace {
// Reads the IDs from a hidden column, top row first, so a comparison covers order as well as
// content. CellText takes the column before the row.
QStringList recordIds(UnboundGrid& grid)
{
    QStringList ids;
    for (int row = 0; row < grid.Rows(); ++row)
        ids << grid.CellText(DeclarationGrids::ColRecordID, row);
    return ids;
}

// A cell without a picture gives an invalid QVariant, which turns into a null pixmap and then a
// null image. Callers can therefore test for "no marker" with isNull(). The model index takes the
// row first, unlike CellText.
QImage statusPicture(UnboundGrid& grid, int row)
{
    return grid.model()->index(row, DeclarationGrids::ColState).data(Qt::DecorationRole).value<QPixmap>().toImage();
}

}

class TestDeclarationGrids : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so the expected "18.000,00"
    // or "28.11.2008" does not depend on the locale of the machine.
    void init() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void gridsShowTheirCollections();
    void priceIsInvoiceOrStatisticalValue_data();
    void priceIsInvoiceOrStatisticalValue();
    void statusMarkerPerRow();
    void rowRead_data();
    void rowRead();
    void exportSelectorRows();
    void noExportLeavesSelectorAndSubmittedGridsEmpty();
    void pickInSelectorLoadsThatExport();
    void refreshSelectsTheNewestExport();
    void largeCollectionIsReadInWindows();
    void columnsFitTheirTexts_data();
    void columnsFitTheirTexts();
};

void TestDeclarationGrids::gridsShowTheirCollections()
{
    TestEnvironment env;
    // The purchase is added before the sales, so record IDs alone do not follow the grid order.
    // The lists match only if lines are split by direction.
    const qint32 purchase = addLine(env, Purchase, QStringLiteral("Golf"));
    const qint32 sale = addLine(env, Sale, QStringLiteral("Polo"));
    const qint32 sale2 = addLine(env, Sale, QStringLiteral("Passat"));
    EngineFixture::insertExport(env, 7, QDate(2005, 3, 1));
    const qint32 doneSale = addLine(env, Sale, QStringLiteral("Golf"), submitted(7));
    const qint32 donePurchase = addLine(env, Purchase, QStringLiteral("Golf"), submitted(7));
    auto window = openWindow();
    DeclarationGrids& grids = window->declarationGrids();

    // Ordered by grid index. The submitted lines carry export 7 and must be missing from the first
    // two lists.
    const QList<QStringList> expected = {{QString::number(sale), QString::number(sale2)},
                                         {QString::number(purchase)},
                                         {QString::number(doneSale)},
                                         {QString::number(donePurchase)}};
    for (int index = 0; index < DeclarationGrids::Count; ++index) {
        UnboundGrid& grid = *grids.GridMldg(index);
        QCOMPARE(recordIds(grid), expected[index]);
        QCOMPARE(grid.ColumnCaption(DeclarationGrids::ColPrice), QStringLiteral("Preis €"));
        QCOMPARE(grid.ColumnNumberFormat(DeclarationGrids::ColPrice), QStringLiteral("#,##0.00"));
        QVERIFY(grid.isColumnHidden(DeclarationGrids::ColRecordID));
        // Only the open grids, 0 and 1, show the state column; in the submitted grids it must be
        // hidden.
        QCOMPARE(grid.isColumnHidden(DeclarationGrids::ColState), index >= 2);
    }
    UnboundGrid& sales = *grids.GridMldg(0);
    // Row 1 is the second sale, the Passat, because rows count from zero.
    const QStringList row = {sales.CellText(0, 1), sales.CellText(1, 1), sales.CellText(2, 1), sales.CellText(3, 1),
                             sales.CellText(4, 1)};
    QCOMPARE(row, (QStringList{"15.06.2004", "Kunde Passat", "Passat", "18.000,00", "87032319"}));
    // Nothing was picked here: the only export is already selected when the window opens, which is
    // why grids 2 and 3 have rows.
    QCOMPARE(grids.cboSelectExported()->Value(), QStringLiteral("7"));
    QCOMPARE(UiFixtures::reportedProcedures(env), QStringList());
}

void TestDeclarationGrids::priceIsInvoiceOrStatisticalValue_data()
{
    QTest::addColumn<int>("invoice");
    QTest::addColumn<int>("statistic");
    QTest::addColumn<int>("price");
    QTest::newRow("invoice") << 1200 << 900 << 1200;
    QTest::newRow("no invoice") << 0 << 900 << 900;
    // Any amount that is not above zero counts as missing, so -5 falls back to 900 just as 0 does.
    QTest::newRow("negative invoice") << -5 << 900 << 900;
}

void TestDeclarationGrids::priceIsInvoiceOrStatisticalValue()
{
    QFETCH(int, invoice);
    QFETCH(int, statistic);
    QFETCH(int, price);
    QCOMPARE(DeclarationGrids::ReturnPositiveValue(invoice, statistic), price);
}

// Covers all four combinations of present and missing weight and country, then a submitted line.
void TestDeclarationGrids::statusMarkerPerRow()
{
    TestEnvironment env;
    EngineFixture::Line complete;
    EngineFixture::Line noMass;
    noMass.weight = 0;
    EngineFixture::Line noCountry;
    noCountry.country.clear();
    // Copied from noCountry, so this line lacks both country and weight.
    EngineFixture::Line neither = noCountry;
    neither.weight = 0;
    for (const auto& line : {complete, noMass, noCountry, neither})
        addLine(env, Purchase, QStringLiteral("Golf"), line);
    EngineFixture::insertExport(env, 3, QDate(2005, 1, 1));
    // This line also lacks a country, so it would get marker 2 in an open grid. That makes the
    // null picture in grid 3 meaningful.
    EngineFixture::Line done = noCountry;
    done.exportId = 3;
    addLine(env, Purchase, QStringLiteral("Golf"), done);
    auto window = openWindow();
    UnboundGrid& open = *window->declarationGrids().GridMldg(1);

    // Complete gives 0 and a missing weight 1. A missing country gives 2 and outranks the weight,
    // so the line lacking both gets 2 as well.
    const int expected[] = {0, 1, 2, 2};
    for (int row = 0; row < 4; ++row)
        QCOMPARE(statusPicture(open, row), StatusPictures::of(expected[row]).toImage());
    UnboundGrid& declared = *window->declarationGrids().GridMldg(3);
    QCOMPARE(declared.Rows(), 1);
    QVERIFY(statusPicture(declared, 0).isNull());
}

// The start is a zero-based bookmark and is itself left out of the result: forward from 0 gives B
// and C, backward from 2 gives B and A. An invalid QVariant means reading from the outer end in
// the given direction.
void TestDeclarationGrids::rowRead_data()
{
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<QStringList>("articles");
    QTest::newRow("from the start") << QVariant() << false << QStringList{"A", "B", "C"};
    QTest::newRow("from the end") << QVariant() << true << QStringList{"C", "B", "A"};
    QTest::newRow("after the first") << QVariant(0) << false << QStringList{"B", "C"};
    QTest::newRow("before the last") << QVariant(2) << true << QStringList{"B", "A"};
    QTest::newRow("after the last") << QVariant(2) << false << QStringList{};
    QTest::newRow("before the first") << QVariant(0) << true << QStringList{};
}

// Calls the read handler directly, without the grid asking for rows, so direction and start can be
// set freely.
void TestDeclarationGrids::rowRead()
{
    QFETCH(QVariant, start);
    QFETCH(bool, backward);
    QFETCH(QStringList, articles);
    TestEnvironment env;
    for (const char* article : {"A", "B", "C"})
        addLine(env, Sale, article);
    auto window = openWindow();

    RowBuffer buffer(10, 7);
    window->declarationGrids().GridMldg_UnboundReadData(0, buffer, start, backward);
    QStringList read;
    // RowCount() has to be the number of rows delivered, not the room in the buffer: after the
    // first of three lines it is 2, after the last it is 0.
    for (int slot = 0; slot < buffer.RowCount(); ++slot) {
        read << buffer.Value(slot, DeclarationGrids::ColArticle).toString();
        const int position = buffer.Bookmark(slot).toInt();
        // Bookmarks count from zero and the collection from one, so bookmark 0 belongs to Item(1).
        // Comparing record IDs proves that the bookmark leads back to the same line, also when
        // reading backward.
        QCOMPARE(buffer.Value(slot, DeclarationGrids::ColRecordID).toInt(),
                 DeclarationGrids::lines(0).Item(position + 1)->RecID());
    }
    QCOMPARE(read, articles);
}

void TestDeclarationGrids::exportSelectorRows()
{
    TestEnvironment env;
    EngineFixture::insertExport(env, 9, QDate(2004, 12, 1));
    EngineFixture::insertExport(env, 12, QDate(2005, 3, 1));
    // Moves only the date of export 12, so period and date differ in the selector text: "3/2005"
    // stays while "vom" shows 02.04.2005.
    env.db().Execute(QStringLiteral("UPDATE IntrastatExports SET InSeDate=? WHERE InSeExportID=12"),
                     {QDate(2005, 4, 2)});
    auto window = openWindow();
    DataCombo& selector = *window->declarationGrids().cboSelectExported();

    QCOMPARE(selector.Rows(), 2);
    // The newest export comes first although it was inserted last. The selector's cellText takes
    // the row before the column, the reverse of the grid's CellText.
    QCOMPARE(selector.cellText(0, 0), QStringLiteral("12"));
    QCOMPARE(selector.cellText(0, 1), QStringLiteral("Nr. 12: 3/2005 vom 02.04.2005"));
    QCOMPARE(selector.cellText(1, 1), QStringLiteral("Nr. 9: 12/2004 vom 01.12.2004"));
    QCOMPARE(selector.Value(), QStringLiteral("12"));
}

void TestDeclarationGrids::noExportLeavesSelectorAndSubmittedGridsEmpty()
{
    TestEnvironment env;
    addLine(env, Sale, QStringLiteral("Polo"));
    auto window = openWindow();
    DeclarationGrids& grids = window->declarationGrids();
    QCOMPARE(grids.cboSelectExported()->Rows(), 0);
    QCOMPARE(grids.cboSelectExported()->Text(), QString());
    QCOMPARE(grids.GridMldg(2)->Rows(), 0);
    QCOMPARE(grids.GridMldg(3)->Rows(), 0);

    // Nothing chosen: the submitted collections stay as they are.
    grids.LoadMeldung();
    QCOMPARE(grids.GridMldg(2)->Rows(), 0);
    QVERIFY(env.errors.reports.isEmpty());
}

void TestDeclarationGrids::pickInSelectorLoadsThatExport()
{
    TestEnvironment env;
    EngineFixture::insertExport(env, 9, QDate(2004, 12, 1));
    EngineFixture::insertExport(env, 12, QDate(2005, 3, 1));
    const qint32 older = addLine(env, Sale, QStringLiteral("Alt"), submitted(9));
    addLine(env, Sale, QStringLiteral("Neu"), submitted(12));
    auto window = openWindow();
    // The tab is brought up before the focus calls below, as Qt gives focus only to visible
    // widgets.
    window->SSTab1()->setTab(1);
    DeclarationGrids& grids = window->declarationGrids();
    DataCombo& selector = *grids.cboSelectExported();
    UnboundGrid& sales = *grids.GridMldg(2);

    // A pick while the focus is elsewhere comes from code and loads nothing.
    sales.setFocus();
    // Row 1 is export 9, because row 0 holds the newer 12. The grid must keep showing the line of
    // export 12.
    emit selector.activated(1);
    QCOMPARE(sales.CellText(DeclarationGrids::ColArticle, 0), QStringLiteral("Neu"));

    // The same signal now loads export 9, since the focus is on the selector. The current row and
    // the detail field must follow to the older line.
    selector.setFocus();
    emit selector.activated(1);
    QCOMPARE(sales.Rows(), 1);
    QCOMPARE(grids.currentKey(2), QString::number(older));
    QCOMPARE(window->detailPanels().txtMldgDetail(13)->text(), QStringLiteral("Alt"));
    // Export 9 has no purchases, so its purchase grid stays empty.
    QCOMPARE(grids.GridMldg(3)->Rows(), 0);
}

void TestDeclarationGrids::refreshSelectsTheNewestExport()
{
    TestEnvironment env;
    EngineFixture::insertExport(env, 9, QDate(2004, 12, 1));
    EngineFixture::insertExport(env, 12, QDate(2005, 3, 1));
    auto window = openWindow();
    DeclarationGrids& grids = window->declarationGrids();
    // Moves away from the preselected export 12 first; otherwise finding 12 after the refresh
    // would prove nothing.
    grids.cboSelectExported()->setValue(9);
    grids.LoadMeldung();

    Global::gIntraStat->Refresh();
    grids.RefreshMeldungen();
    QCOMPARE(grids.cboSelectExported()->Value(), QStringLiteral("12"));
    // Still two rows: the refresh must replace the selector's list, not append to it.
    QCOMPARE(grids.cboSelectExported()->Rows(), 2);
}

void TestDeclarationGrids::largeCollectionIsReadInWindows()
{
    TestEnvironment env;
    auto window = openWindow();
    // A reference to the live collection, so the lines go in directly without 100000 database
    // inserts.
    colMldg& sales = DeclarationGrids::lines(0);
    constexpr int Lines = 100000;
    for (int i = 1; i <= Lines; ++i) {
        // Keys start at 1, so key, record ID and one-based position agree, and the last row must
        // show ID 100000.
        const QString key = QString::number(i);
        sales.Add(key, -1, i, 2, QString(), QStringLiteral("Pkw %1").arg(i), QString(), QStringLiteral("FR"),
                  QStringLiteral("09"), 11, QStringLiteral("87032319"), 1000, QStringLiteral("1"), 100, 100, 0, 0,
                  QDate(2004, 6, 1), 3, QStringLiteral("10000"), key);
    }
    UnboundGrid& grid = *window->declarationGrids().GridMldg(0);
    // Runs after the workspace's handler: the rows it delivered.
    int rowsDelivered = 0;
    // Qt calls directly connected slots in the order of connection. This one is connected after
    // the window was opened, so RowCount() already holds what the handler filled in.
    connect(&grid, &UnboundGrid::UnboundReadData, this,
            [&](RowBuffer& buffer, const QVariant&, bool) { rowsDelivered += buffer.RowCount(); });
    window->declarationGrids().RefreshMeldungen();
    grid.MoveLast();
    QCOMPARE(grid.Rows(), Lines);
    QCOMPARE(grid.ColumnText(DeclarationGrids::ColRecordID), QString::number(Lines));
    QCOMPARE(window->detailPanels().txtMldgDetail(3)->text(), QStringLiteral("Pkw %1").arg(Lines));
    // Less than one percent of the lines may be read to refresh and jump to the end, although
    // Rows() reports all 100000.
    QVERIFY2(rowsDelivered < 1000, qPrintable(QString::number(rowsDelivered)));
}

// The moc output is included because the Q_OBJECT class is defined in this source file, and it
// must come after the class. The slots defined below are already declared there.
QTEST_MAIN(TestDeclarationGrids)
#include "tst_DeclarationGrids.moc"

// The price shows any amount the panels' inputs take (32-bit), the invoice or else the statistical value.
void TestDeclarationGrids::columnsFitTheirTexts_data()
{
    QTest::addColumn<qint32>("invoice");
    QTest::addColumn<qint32>("statistic");
    QTest::addColumn<QString>("price");
    QTest::newRow("largest invoice") << std::numeric_limits<qint32>::max() << 0 << "2.147.483.647,00";
    QTest::newRow("1.500.000.000") << 1500000000 << 0 << "1.500.000.000,00";
    // The invoice of 0 passes the choice on to the statistical value, which is shown even when
    // negative. The minus sign makes this the longest text of the three.
    QTest::newRow("smallest statistical value") << 0 << std::numeric_limits<qint32>::min() << "-2.147.483.648,00";
}

// Puts one line with wide values into each of the four grids and checks that the chosen columns
// show them uncut.
void TestDeclarationGrids::columnsFitTheirTexts()
{
    QFETCH(qint32, invoice);
    QFETCH(qint32, statistic);
    QFETCH(QString, price);
    TestEnvironment env;
    EngineFixture::Line widest;
    widest.date = QDate(2008, 11, 28);
    widest.invoice = invoice;
    widest.statistic = statistic;
    widest.sova = QStringLiteral("88888888");
    addLine(env, Sale, QStringLiteral("Polo"), widest);
    addLine(env, Purchase, QStringLiteral("Golf"), widest);
    EngineFixture::insertExport(env, 7, QDate(2008, 11, 1));
    // The same line goes in again with an export number: the first two copies fill the open grids,
    // these two the submitted ones.
    widest.exportId = 7;
    addLine(env, Sale, QStringLiteral("Golf"), widest);
    addLine(env, Purchase, QStringLiteral("Golf"), widest);
    auto window = openWindow();
    // Only these columns must show their text whole; the others are not checked for cut texts.
    const QList<int> whole = {DeclarationGrids::ColDate, DeclarationGrids::ColPrice, DeclarationGrids::ColSovaNr,
                              DeclarationGrids::ColState};

    // In the window's font, and again in a larger one.
    for (const int pointSize : {0, 16}) {
        for (int index = 0; index < DeclarationGrids::Count; ++index) {
            UnboundGrid& grid = *window->declarationGrids().GridMldg(index);
            if (pointSize > 0) {
                QFont font = grid.font();
                font.setPointSize(pointSize);
                grid.setFont(font);
            }
            QCOMPARE(grid.Rows(), 1);
            // Checks the full texts in the model first, so that the search for cut texts below
            // runs on the intended wide values.
            QCOMPARE(grid.model()->index(0, DeclarationGrids::ColDate).data().toString(),
                     QStringLiteral("28.11.2008"));
            QCOMPARE(grid.model()->index(0, DeclarationGrids::ColPrice).data().toString(), price);
            const QStringList cut = UiFixtures::cutTexts(grid, whole);
            QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("grid %1: %2").arg(index).arg(cut.join(" | "))));
        }
    }
}
