/*
 * Puts the component's shared state back to its starting values and turns the pending error in Err
 * into a report. ReportError copies Err, clears it and builds its texts, then hands the display
 * and log steps to a closure. That closure runs at once without a database, and otherwise goes
 * through the database's whenNoTransaction.
 */
#include "Global.h"

#include "ComponentError.h"
#include "ComponentVersion.h"
#include "HostDatabase.h"
#include "ToolsLibrary.h"
#include "ValueConversion.h"
#include "host/IHostErrorDisplay.h"

// The shared pointers give up their objects here, while the host's raw pointers are set to null
// and nothing is deleted through them.
void Global::reset()
{
    lngCompanyID = 0;
    strUserName.clear();
    lngLanguageID = 0;
    lngHostInfo102 = 0;
    lngHostInfo111 = 0;
    lngHostInfo118 = 0;
    blnLogErrors = false;
    objTools.reset();
    objLanguage.reset();
    objDatabase = nullptr;
    objHostMainForm = nullptr;
    objHostSettings = nullptr;
    objHostError = nullptr;
    gIntraStat.reset();
    gMappingTable.clear();
    gDlgResult = 0;
    gDlgValue1.clear();
    gDlgValue2.clear();
    gDlgFileName.clear();
    gDlgDateFrom = QDate();
    gDlgDateTo = QDate();
    gDlgDeleteAll = false;
    Err.Clear();
    ui = UiServices{};
}

void ReportError(const QString& ModuleName, const QString& ProcName)
{
    using namespace Global;
    // Copied before the clear, because the report may run later, when Err can already describe
    // another error.
    const ErrorState error = Err;
    Err.Clear();

    QString fullMessage = error.Description;
    if (error.Line != 0)
        fullMessage += QStringLiteral(" / Line=") + QString::number(error.Line);
    // Description "X" at step 120 in cIntraStat, CreateFile gives "X / Line=120 (Modul:cIntraStat
    // / Procedur:CreateFile)" for the log. The host's box gets the shorter "X 120". A subject
    // follows on a new line in both.
    fullMessage += QStringLiteral(" (Modul:") + ModuleName + QStringLiteral(" / Procedur:") + ProcName
                   + QStringLiteral(")");
    // The row the error met goes on a line of its own, after the text the user knows.
    const QString subject = error.Subject.isEmpty() ? QString() : QLatin1Char('\n') + error.Subject;
    fullMessage += subject;

    // The error's texts are held by value, but the display, the log switch and the company and
    // user values are read when the closure runs.
    const auto report = [error, ModuleName, ProcName, fullMessage, subject] {
        if (!objHostError)
            throw ComponentError::of(ErrorNumber::ObjectNotSet);
        objHostError->setErrorNr(error.Number);
        objHostError->setErrorText((error.Line != 0 ? error.Description + QLatin1Char(' ')
                                                          + QString::number(error.Line)
                                                    : error.Description)
                                   + subject);
        objHostError->setAppName(QStringLiteral("%1 Verison (%2.%3.%4)")
                                     .arg(ComponentVersion::ModuleName)
                                     .arg(ComponentVersion::Major)
                                     .arg(ComponentVersion::Minor)
                                     .arg(ComponentVersion::Revision));
        objHostError->setMODULNAME(ModuleName);
        objHostError->setProcedurName(ProcName);
        objHostError->ShowErrorBox();

        if (blnLogErrors) {
            if (!objTools)
                throw ComponentError::of(ErrorNumber::ObjectNotSet);
            HostDatabase* db = objDatabase;
            objTools->WriteErrorLog(db, 1, lngCompanyID, strUserName, ValueConversion::toInteger(lngHostInfo102),
                                    ComponentVersion::Major, ComponentVersion::Minor, ComponentVersion::Revision,
                                    lngLanguageID, lngHostInfo118, fullMessage);
            objDatabase = db;
        }
    };
    // An error met inside another procedure's transaction is shown once that
    // has ended: the box never waits while the write lock is held, and the
    // log entry is not undone by the roll-back.
    if (objDatabase)
        objDatabase->whenNoTransaction(report);
    else
        report();
}
