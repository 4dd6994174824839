/*
 * Keeps the state of the declaration work in shared collections: the commodity catalogue, the list
 * of exports, and the open and the last exported lines, each split into purchases and sales. Init
 * makes sure the placeholder export exists and then fills everything through Refresh, which
 * UndoMeldung also calls after changing the database. Quit ends the collections and lets them go.
 * Most methods run their body inside an ErrorTrap, with a rollback handler where a transaction is
 * open.
 */
#include "cIntraStat.h"

#include "ChangedElsewhere.h"
#include "ComponentError.h"
#include "ErrorTrap.h"
#include "Global.h"
#include "HostDatabase.h"
#include "ToolsLibrary.h"
#include "colExpMldgen.h"
#include "colMldg.h"
#include "colSovaNos.h"

#include <QDateTime>

namespace {
const QString kModule = QStringLiteral("cIntraStat");
// The export number that open lines carry. The SQL texts in Init and UndoMeldung spell it out as
// -1, so the two must change together.
constexpr qint32 kOpenLines = -1;
constexpr qint32 kPurchase = 1;
constexpr qint32 kSale = 2;
}

cIntraStat::cIntraStat()
{
    ErrorTrap trap(kModule, QStringLiteral("Class_Initialize"));
    trap.run([&] {
        // The global qualifier is needed because the member function of the same name hides the
        // type inside the class.
        m_colSovaNos = std::make_shared<::colSovaNos>();
        m_colMldgOpenEK = std::make_shared<colMldg>();
        m_colMldgOpenVK = std::make_shared<colMldg>();
        m_colMldgDoneVK = std::make_shared<colMldg>();
        m_colMldgDoneEK = std::make_shared<colMldg>();
        m_Exported = std::make_shared<colExpMldgen>();
    });
}

cIntraStat::~cIntraStat()
{
    // Without Quit: a collection that someone still holds keeps its items.
    releaseMembers();
}

void cIntraStat::releaseMembers()
{
    m_colSovaNos.reset();
    m_colMldgOpenEK.reset();
    m_colMldgOpenVK.reset();
    m_colMldgDoneVK.reset();
    m_colMldgDoneEK.reset();
    m_Exported.reset();
}

void cIntraStat::throwObjectNotSet()
{
    throw ComponentError::of(ErrorNumber::ObjectNotSet);
}

HostDatabase& cIntraStat::database()
{
    if (!Global::objDatabase)
        throwObjectNotSet();
    return *Global::objDatabase;
}

ToolsLibrary& cIntraStat::tools()
{
    return need(Global::objTools);
}

bool cIntraStat::Init()
{
    ErrorTrap trap(kModule, QStringLiteral("Init"));
    trap.run([&] {
        // Usually there: a read that takes no lock, so that a start never
        // waits for another workstation's export. Added under the write lock,
        // looked for again there, so that two workstations opening at once
        // add one placeholder row, not two.
        HostDatabase& db = database();
        const QString placeholder =
            QStringLiteral("SELECT * FROM IntrastatExports WHERE InSeExportID=-1 AND InSeCompanyID=?");
        if (db.OpenRecordset(placeholder, RecordsetType::ReadOnly, {Global::lngCompanyID})->IsEOF()) {
            db.BeginTrans();
            // Set only once the transaction is open and removed after the commit, so neither a
            // failed first read nor a failing Refresh rolls back a transaction that is not there.
            trap.onError([&db] { db.Rollback(); });
            auto rs = db.OpenRecordset(placeholder, RecordsetType::Updatable, {Global::lngCompanyID});
            if (rs->IsEOF()) {
                rs->AddNew();
                rs->Fields(QStringLiteral("InSeExportID")).setValue(kOpenLines);
                rs->Fields(QStringLiteral("InSeCompanyID")).setValue(Global::lngCompanyID);
                rs->Fields(QStringLiteral("InSeNote"))
                    .setValue(QStringLiteral("Automatisch erzeugt: Wird für offene Meldungen benötigt."));
                rs->Fields(QStringLiteral("CreateBy")).setValue(Global::strUserName);
                rs->Fields(QStringLiteral("CreateDate")).setValue(QDateTime::currentDateTime());
                HostDatabase* dbRef = Global::objDatabase;
                rs->Fields(QStringLiteral("RecordID"))
                    .setValue(tools().NewRecordID(dbRef, QStringLiteral("IntrastatExports"), QString(), QString(), 0));
                // Whatever dbRef holds after the call becomes the shared database pointer again.
                Global::objDatabase = dbRef;
                rs->Update();
            }
            rs->Close();
            db.CommitTrans();
            trap.onError({});
        }
        Refresh(false);
    });
    return false;
}

void cIntraStat::Refresh(bool OnlyOpen)
{
    Refresh(OnlyOpen, {});
}

void cIntraStat::Refresh(bool OnlyOpen, const ReadExport& read)
{
    ErrorTrap trap(kModule, QStringLiteral("Refresh"));
    trap.run([&] {
        if (!OnlyOpen) {
            // Zero until both collections of exported lines are known to belong to one export, so
            // a load that breaks off leaves no number behind. With OnlyOpen the number, the
            // catalogue, the export list and the exported lines stay as they are.
            m_submittedLoaded = 0;
            need(m_Exported).Init();
            // Before the lines, so that each line's check state sees the catalogue.
            need(m_colSovaNos).Init();
        }
        need(m_colMldgOpenEK).LoadExport(kOpenLines, kPurchase);
        need(m_colMldgOpenVK).LoadExport(kOpenLines, kSale);
        if (OnlyOpen)
            return;
        // A caller that already holds the lines of an export hands its collections over, which
        // saves reading them again. The pointers are replaced, so whoever holds the former
        // collections keeps the old lines.
        if (read.arrivals && read.dispatches) {
            m_colMldgDoneEK = read.arrivals;
            m_colMldgDoneVK = read.dispatches;
            m_submittedLoaded = read.exportNumber;
        } else if (need(m_Exported).Count() < 1) {
            // With no export in the list, lines loaded earlier must not remain on show as the last
            // export.
            need(m_colMldgDoneEK).ClearCollection();
            need(m_colMldgDoneVK).ClearCollection();
        } else {
            // Items count from 1, and the first is taken as the newest, so this depends on the
            // order of the export list.
            const qint32 newest = m_Exported->Item(1)->ExportID();
            // Both loads are kept in variables so that the second runs even when the first returns
            // false; joined directly by && it would be skipped.
            const bool arrivals = need(m_colMldgDoneEK).LoadExport(newest, kPurchase);
            const bool dispatches = need(m_colMldgDoneVK).LoadExport(newest, kSale);
            if (arrivals && dispatches)
                m_submittedLoaded = newest;
        }
    });
}

void cIntraStat::Quit()
{
    ErrorTrap trap(kModule, QStringLiteral("Quit"));
    trap.run([&] {
        need(m_colSovaNos).Quit();
        need(m_colMldgOpenEK).Quit();
        need(m_colMldgOpenVK).Quit();
        need(m_colMldgDoneVK).Quit();
        need(m_colMldgDoneEK).Quit();
        need(m_Exported).Quit();
        releaseMembers();
    });
}

bool cIntraStat::UndoMeldung(qint32 lngMldgID)
{
    // Keeps the placeholder export -1 from being undone, which would delete the row that open
    // lines refer to.
    if (lngMldgID <= 0)
        return false;
    bool result = false;
    bool inTransaction = false;
    m_changedElsewhere = false;
    ErrorTrap trap(kModule, QStringLiteral("UndoMeldung"));
    // The handler is in place before BeginTrans, so the flag tells it whether there is anything to
    // roll back. It is cleared before Refresh, as a failure there comes after the commit.
    trap.onError([&] {
        if (inTransaction)
            Global::objDatabase->Rollback();
    });
    trap.run([&] {
        HostDatabase& db = database();
        db.BeginTrans();
        inTransaction = true;
        // The lines go back to the placeholder before their export is deleted, so at no moment
        // does a line refer to a missing export.
        const int lines = db.Execute(
            QStringLiteral("UPDATE IntrastatDetail SET InSDExportID=-1 WHERE InSDExportID=? AND InSDCompanyID=?"),
            {lngMldgID, Global::lngCompanyID});
        const int exports =
            db.Execute(QStringLiteral("DELETE FROM IntrastatExports WHERE InSeExportID=? AND InSeCompanyID=?"),
                       {lngMldgID, Global::lngCompanyID});
        // Only when neither statement touched a row is the export taken as gone already; an export
        // without lines still counts as undone. The transaction ends before the user is told, so
        // no lock is held during the message.
        if (lines == 0 && exports == 0) {
            db.Rollback();
            inTransaction = false;
            leaveExportChangedElsewhere(QStringLiteral("rückgängig gemacht"));
            return;
        }
        db.CommitTrans();
        inTransaction = false;
        Refresh(false);
        result = true;
    });
    return result;
}

void cIntraStat::leaveExportChangedElsewhere(const QString& what)
{
    m_changedElsewhere = true;
    ChangedElsewhere::tell(what);
    Refresh(false);
}

colSovaNosPtr cIntraStat::colSovaNos()
{
    ErrorTrap trap(kModule, QStringLiteral("colSovaNos"));
    trap.run([&] {
        // After Quit or a null passed to setcolSovaNos, a new catalogue is created here;
        // Refresh(false) is what calls its Init.
        if (!m_colSovaNos)
            m_colSovaNos = std::make_shared<::colSovaNos>();
    });
    return m_colSovaNos;
}

void cIntraStat::setcolSovaNos(colSovaNosPtr value)
{
    ErrorTrap trap(kModule, QStringLiteral("colSovaNos"));
    trap.run([&] { m_colSovaNos = std::move(value); });
}

std::shared_ptr<cSovaNo> cIntraStat::catalogueItem(const QString& number) const
{
    // Unlike colSovaNos(), this const look-up creates nothing: without a catalogue the result is
    // null, so callers must test it.
    return m_colSovaNos ? m_colSovaNos->find(number) : nullptr;
}
