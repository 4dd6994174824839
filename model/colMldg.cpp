/*
 * Loads the declaration lines of one export from IntrastatDetail into a keyed collection, checks
 * them, and saves or deletes single lines. A load gives a line its state from the silent check and
 * a stamp of its row's values. Saving and deleting then follow the same path: begin a transaction,
 * lock the row, compare its stamp with the line's, write or delete, and commit. When the stamps
 * differ nothing is written, and m_changedElsewhere is set besides the false result. The trap's
 * onError handler has to be kept in step with the transaction: a rollback while it is open,
 * nothing once it has ended.
 */
#include "colMldg.h"

#include "ChangedElsewhere.h"
#include "ColumnValue.h"
#include "ErrorTrap.h"
#include "Global.h"
#include "HostDatabase.h"
#include "IMouseCursor.h"
#include "LineCheck.h"
#include "LineRowStamp.h"
#include "ToolsLibrary.h"
#include "ValueConversion.h"
#include "cIntraStat.h"

#include <QDateTime>

namespace {
const QString kModule = QStringLiteral("colMldg");
// All columns are selected because LineRowStamp::ofRow reads them by name and SaveMember writes
// through the same set.
const QString kRowOfRecord = QStringLiteral("SELECT * FROM IntrastatDetail WHERE RecordID=?");

// The line of the row being read, by its record number, kind and vehicle.
QString lineSubject(Recordset& rs, qint32 purchSale)
{
    const ToolsLibrary& tools = *Global::objTools;
    return QStringLiteral("Meldeposition Nr. %1 (%2), Fahrzeug: %3. Die Positionen nach ihr wurden nicht geladen.")
        .arg(tools.TextOf(rs.Fields(QStringLiteral("RecordID"))),
             purchSale == 1 ? QStringLiteral("Einkauf") : QStringLiteral("Verkauf"),
             tools.TextOf(rs.Fields(QStringLiteral("InSDProdDescIntern"))));
}

// The line's row, held until the transaction ends; at its end when the line has no row.
std::unique_ptr<Recordset> lockedRowOf(HostDatabase& db, const QVariant& recordId)
{
    return db.OpenRecordset(db.engine().lockingRows(kRowOfRecord), RecordsetType::Updatable, {recordId});
}

// Whether the row is no longer what the line was loaded from (or last stored
// as): another workstation has changed it, exported it, undone its export or
// deleted it since; or there is a row the line never had.
bool changedSinceLoaded(Recordset& row, const cMld& line)
{
    // Without a row, a stamp of 0 means a new line that was never stored, which is no change; any
    // other stamp means that the row has been deleted since.
    if (row.IsEOF())
        return line.storedStamp() != 0;
    // A row's stamp is never 0, so a row found for a line that never had one counts as changed
    // too.
    return LineRowStamp::ofRow(row) != line.storedStamp();
}
}

void colMldg::leaveLineChangedElsewhere(ErrorTrap& trap, const QString& what)
{
    // The rollback handler goes first: an error raised from here on must not roll back a second
    // time.
    trap.onError({});
    Global::objDatabase->Rollback();
    m_changedElsewhere = true;
    // After the transaction has ended: nothing is locked while the message waits.
    ChangedElsewhere::tell(what);
    // The caller still holds its line here, but the collection may no longer be what it was, so
    // callers return at once and do not touch it again.
    if (Global::gIntraStat)
        Global::gIntraStat->Refresh(false);
}

std::shared_ptr<cMld> colMldg::Add(const QString& Key, qint32 ExportID, qint32 RecordID, qint32 PurchSale,
                                   const QString& ArticleDescrSova, const QString& InternDescr,
                                   const QString& ClientDescr, const QString& Country, const QString& Region,
                                   qint32 TypeOfBusiness, const QString& ArtNrSova, qint32 Weight,
                                   const QString& Amount, qint32 Invoice, qint32 StatisticVal, qint32 LinkID,
                                   qint32 LinkType, const QVariant& DateOfDeal, qint32 TransportType,
                                   const QString& Verfahrenscode, const QString& SKey)
{
    // Stays null when the line cannot be added, for example because SKey is already in use.
    std::shared_ptr<cMld> result;
    ErrorTrap trap(kModule, QStringLiteral("Add"));
    trap.run([&] {
        auto line = std::make_shared<cMld>();
        line->Key = Key;
        line->setID(ExportID);
        line->setRecID(RecordID);
        line->setPSType(PurchSale);
        line->setSovaArticle(pool(Repeated::Article).shared(ArticleDescrSova));
        // The internal description is the one text that goes in without a pool.
        line->setDescrIntern(InternDescr);
        line->setClientDesc(pool(Repeated::Client).shared(ClientDescr));
        line->setCountry(pool(Repeated::Country).shared(Country));
        line->setRegion(pool(Repeated::Region).shared(Region));
        line->setTransType(TypeOfBusiness);
        line->setSovaNumber(pool(Repeated::Number).shared(ArtNrSova));
        line->setWeight(Weight);
        line->setAmount(pool(Repeated::Amount).shared(Amount));
        line->setInvoice(Invoice);
        line->setStatistic(StatisticVal);
        line->setLink(LinkID);
        line->setLinkType(LinkType);
        line->setDateOfDeal(DateOfDeal);
        line->setTransportType(TransportType);
        line->setTransactType(pool(Repeated::Procedure).shared(Verfahrenscode));
        m_col.add(line, SKey);
        result = line;
        // Callers add a line under its own key: then it is the line just added.
        const auto& added = !SKey.isEmpty() && Key == SKey ? line : m_col.item(Key);
        // Silent, so that a load of many lines shows no message for the incomplete ones; the state
        // records them instead.
        added->setState(CheckElements(*added, true));
    });
    return result;
}

qint32 colMldg::AddNew2RS()
{
    // 0 is what the caller gets when no number could be drawn.
    qint32 result = 0;
    ErrorTrap trap(kModule, QStringLiteral("AddNew2RS"));
    trap.run([&] {
        HostDatabase* db = Global::objDatabase;
        result = Global::objTools->NewRecordID(db, QStringLiteral("IntrastatDetail"), QString(), QString(), 0);
        Global::objDatabase = db;
    });
    return result;
}

void colMldg::ClearCollection()
{
    ErrorTrap trap(kModule, QStringLiteral("ClearCollection"));
    trap.run([&] {
        m_col.clear();
        // The pools go with the lines; otherwise they would keep the characters of texts that no
        // line uses any more.
        clearPools();
    });
}

void colMldg::Quit()
{
    ErrorTrap trap(kModule, QStringLiteral("Quit"));
    trap.run([&] {
        m_col.clear();
        clearPools();
    });
}

bool colMldg::LoadExport(qint32 ExportID, qint32 PurchSaleID)
{
    // An export number of 0 is turned away before anything is cleared, so the lines loaded earlier
    // stay.
    if (ExportID == 0)
        return false;
    bool result = false;
    std::unique_ptr<Recordset> rs;
    ErrorTrap trap(kModule, QStringLiteral("LoadExport"));
    trap.atExit([] { Global::ui.cursor->setPointer(MousePointer::Default); });
    // A row that cannot be read ends the load: the report names it, so that it can be mended.
    trap.subject([&] { return rs && !rs->IsEOF() ? lineSubject(*rs, PurchSaleID) : QString(); });
    // The statement ends before the report, which may need the connection.
    trap.onError([&] { rs.reset(); });
    trap.run([&] {
        Global::ui.cursor->setPointer(MousePointer::Hourglass);
        // Cleared before the query runs: a load that fails midway returns false and leaves the
        // lines read up to then, not the earlier ones.
        m_col.clear();
        clearPools();
        // The columns a line holds, read row by row: the rows are not held besides the lines.
        // In the order of their record numbers, on every engine: the declaration
        // file numbers and merges its records in the order of the lines.
        rs = Global::objDatabase->OpenRecordset(
            QStringLiteral("SELECT RecordID, InSDProductDesc, InSDProdDescIntern, InSDContractPartner, InSDCountry, "
                           "InSDRegion, InSDTypeofTrans, InSDProductNumber, InSDWeight, InSDAmount, InSDInvoiceValue, "
                           "InSDStatisticValue, InSDLink, InSDLinkType, InSDDate, InSDTransportCode, InSDTransCode "
                           "FROM IntrastatDetail WHERE InSDExportID=? AND InSDCompanyID=? AND InSDType=? "
                           "ORDER BY RecordID"),
            RecordsetType::ForwardOnly, {ExportID, Global::lngCompanyID, PurchSaleID});
        // The fields are looked up once, by their place in the SELECT list, and read again for
        // each row. A column inserted into the statement shifts the numbers after it: with one
        // more column ahead of InSDDate, the date would be at 15 instead of 14.
        const Field& recordId = rs->Fields(0);
        const Field& productDesc = rs->Fields(1);
        const Field& descIntern = rs->Fields(2);
        const Field& partner = rs->Fields(3);
        const Field& country = rs->Fields(4);
        const Field& region = rs->Fields(5);
        const Field& typeOfTrans = rs->Fields(6);
        const Field& productNumber = rs->Fields(7);
        const Field& weight = rs->Fields(8);
        const Field& amount = rs->Fields(9);
        const Field& invoice = rs->Fields(10);
        const Field& statistic = rs->Fields(11);
        const Field& link = rs->Fields(12);
        const Field& linkType = rs->Fields(13);
        const Field& date = rs->Fields(14);
        const Field& transportCode = rs->Fields(15);
        const Field& transCode = rs->Fields(16);
        while (!rs->IsEOF()) {
            // The record number read once: its decimal text is the line's key.
            const qint32 recordNumber = ColumnValue::toLong(recordId);
            const QString key = QString::number(recordNumber);
            // The key is passed twice, as Key and as SKey, so that Add checks the line it has just
            // added without a look-up. Apart from the date, which may be null, the values go
            // through ColumnValue, where a null ends the load.
            const auto line = Add(key, ExportID, recordNumber, PurchSaleID, ColumnValue::text(productDesc),
                ColumnValue::text(descIntern), ColumnValue::text(partner), ColumnValue::text(country),
                ColumnValue::text(region), ColumnValue::toLong(typeOfTrans), ColumnValue::text(productNumber),
                ColumnValue::toLong(weight), ColumnValue::text(amount), ColumnValue::toLong(invoice),
                ColumnValue::toLong(statistic), ColumnValue::toLong(link), ColumnValue::toLong(linkType),
                date.Value(), ColumnValue::toLong(transportCode), ColumnValue::text(transCode), key);
            // Taken from the line and not with ofRow, because the statement does not select the
            // export, company and type columns; their values are known from its WHERE clause.
            if (line)
                line->setStoredStamp(LineRowStamp::ofLoaded(*line, Global::lngCompanyID));
            rs->MoveNext();
        }
        rs->Close();
        result = true;
    });
    return result;
}

void colMldg::Remove(qsizetype position)
{
    // The row goes first. If it cannot be deleted or was changed elsewhere, the line stays in the
    // collection, so the two do not drift apart.
    if (DeleteFRomRS(position))
        m_col.remove(position);
}

void colMldg::Remove(const QString& key)
{
    if (DeleteFRomRS(key))
        m_col.remove(key);
}

bool colMldg::SaveMember(const QString& Key)
{
    bool result = false;
    m_changedElsewhere = false;
    ErrorTrap trap(kModule, QStringLiteral("SaveMember"));
    trap.run([&] {
        // This check may show a message, so it runs before the transaction begins and no row is
        // locked while the user decides. Unless it gives 0, nothing is written. An unknown key
        // also gives 0 here, and the look-up below then raises the error.
        if (CheckElements(Key, false) != 0)
            return;
        const auto line = m_col.item(Key);
        // Checked again silently because the first result is 0 when the user chose to store an
        // incomplete line. With only the net mass missing and the message confirmed, the first
        // check gives 0 and this one gives 1, which is the state the line keeps.
        line->setState(CheckElements(Key, true));

        // Looked at and written under the write lock.
        HostDatabase& db = *Global::objDatabase;
        db.BeginTrans();
        // Set only once the transaction has begun; before that there is nothing to roll back.
        trap.onError([&db] { db.Rollback(); });
        auto rs = lockedRowOf(db, Key);
        if (changedSinceLoaded(*rs, *line)) {
            leaveLineChangedElsewhere(trap, QStringLiteral("gespeichert"));
            return;
        }
        // No row at this point means a new line, since a deleted row has already been caught by
        // the comparison. The creation columns and the record number are written only here and
        // stay as they are on later saves.
        if (rs->IsEOF()) {
            rs->AddNew();
            rs->Fields(QStringLiteral("CreateBy")).setValue(Global::strUserName);
            rs->Fields(QStringLiteral("CreateDate")).setValue(QDateTime::currentDateTime());
            rs->Fields(QStringLiteral("RecordID")).setValue(line->RecID());
        } else {
            rs->Edit();
        }
        rs->Fields(QStringLiteral("InSDExportID")).setValue(line->ID());
        rs->Fields(QStringLiteral("InSDCompanyID")).setValue(Global::lngCompanyID);
        rs->Fields(QStringLiteral("InSDType")).setValue(line->PSType());
        rs->Fields(QStringLiteral("InSDProductDesc")).setValue(ColumnValue::storedText(line->SovaArticle()));
        rs->Fields(QStringLiteral("InSDProdDescIntern")).setValue(ColumnValue::storedText(line->DescrIntern()));
        rs->Fields(QStringLiteral("InSDContractPartner")).setValue(ColumnValue::storedText(line->ClientDesc()));
        rs->Fields(QStringLiteral("InSDCountry")).setValue(ColumnValue::storedText(line->Country()));
        rs->Fields(QStringLiteral("InSDRegion")).setValue(ColumnValue::storedText(line->Region()));
        rs->Fields(QStringLiteral("InSDTypeofTrans")).setValue(line->TransType());
        rs->Fields(QStringLiteral("InSDProductNumber")).setValue(ColumnValue::storedText(line->SovaNumber()));
        rs->Fields(QStringLiteral("InSDWeight")).setValue(line->Weight());
        rs->Fields(QStringLiteral("InSDAmount")).setValue(ColumnValue::storedText(line->Amount()));
        rs->Fields(QStringLiteral("InSDInvoiceValue")).setValue(line->Invoice());
        rs->Fields(QStringLiteral("InSDStatisticValue")).setValue(line->Statistic());
        rs->Fields(QStringLiteral("InSDLinkType")).setValue(line->LinkType());
        rs->Fields(QStringLiteral("InSDLink")).setValue(line->Link());
        // The line may hold its date as a text, while the column takes a date or null.
        rs->Fields(QStringLiteral("InSDDate")).setValue(ColumnValue::storedDate(line->DateOfDeal()));
        rs->Fields(QStringLiteral("InSDTransportCode")).setValue(line->TransportType());
        rs->Fields(QStringLiteral("InSDTransCode")).setValue(ColumnValue::storedText(line->TransactType()));
        rs->Fields(QStringLiteral("ChangeBy")).setValue(Global::strUserName);
        rs->Fields(QStringLiteral("ChangeDate")).setValue(QDateTime::currentDateTime());
        rs->Update();
        // Read back from the row and not from the line, because the stored form can differ: a date
        // held as the text "5.3.2024" is stored as a date, and the two fold as different kinds. A
        // stamp of the line would make its next save look like a change made elsewhere. It has to
        // be taken before the set is closed.
        const quint64 stored = LineRowStamp::ofRow(*rs);
        rs->Close();
        db.CommitTrans();
        // The transaction has ended, so a later error must not roll back.
        trap.onError({});
        // The line takes the new stamp only after the commit. If the commit fails, it keeps the
        // old one, which still fits the row as it was.
        line->setStoredStamp(stored);
        result = true;
    });
    return result;
}

qint16 colMldg::CheckElements(const QString& Key, bool Silent)
{
    std::shared_ptr<cMld> line;
    ErrorTrap trap(kModule, QStringLiteral("CheckElements"));
    // A key that is not in the collection gives 0, the same value as a complete line, so 0 alone
    // does not prove that the line exists.
    if (!trap.run([&] { line = m_col.item(Key); }))
        return 0;
    return CheckElements(*line, Silent);
}

qint16 colMldg::CheckElements(const cMld& line, bool Silent)
{
    // 0 is also the result when the check itself raises an error, for instance because no
    // catalogue is loaded.
    qint16 result = 0;
    ErrorTrap trap(kModule, QStringLiteral("CheckElements"));
    trap.run([&] { result = CheckLine(line, Silent); });
    return result;
}

void colMldg::clearPools()
{
    for (TextPool& texts : m_texts)
        texts.clear();
}

// Deletes the row of the line found by position or key, and leaves the collection to Remove. True
// means that the row is gone, whether deleted here or earlier by someone else.
template <class IndexKey>
bool colMldg::DeleteFRomRS(const IndexKey& vntIndexKey)
{
    bool result = false;
    m_changedElsewhere = false;
    ErrorTrap trap(kModule, QStringLiteral("DeleteFRomRS"));
    trap.run([&] {
        const auto line = m_col.item(vntIndexKey);
        HostDatabase& db = *Global::objDatabase;
        db.BeginTrans();
        trap.onError([&db] { db.Rollback(); });
        auto rs = lockedRowOf(db, line->RecID());
        // A row already gone leaves nothing to delete: the line goes.
        if (!rs->IsEOF() && changedSinceLoaded(*rs, *line)) {
            leaveLineChangedElsewhere(trap, QStringLiteral("gelöscht"));
            return;
        }
        if (!rs->IsEOF())
            rs->Delete();
        rs->Close();
        db.CommitTrans();
        trap.onError({});
        // Set last, after the commit, so that Remove drops the line only when the deletion is
        // final.
        result = true;
    });
    return result;
}
