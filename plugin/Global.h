#pragma once

#include "UiServices.h"
#include "tMappingRow.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <memory>

class HostDatabase;
class IHostErrorDisplay;
class IHostMainForm;
class IHostSettingsStore;
class LanguageLibrary;
class ToolsLibrary;
class cIntraStat;

// What the whole component shares: the host's values and objects, the tools
// and language libraries, the engine instance, the mapping table and the
// values through which dialogs return their results.
namespace Global {

// The error being handled: number, description and step (line) number, and
// what was being worked on when it happened (a row), empty when not known.
struct ErrorState {
    int Number = 0;
    QString Description;
    int Line = 0;
    QString Subject;
    void Clear() { *this = ErrorState{}; }
};

inline qint32 lngCompanyID = 0;
inline QString strUserName;
inline qint32 lngLanguageID = 0;
inline qint32 lngHostInfo102 = 0;
inline qint32 lngHostInfo111 = 0;
inline qint32 lngHostInfo118 = 0;
inline bool blnLogErrors = false;

inline std::shared_ptr<ToolsLibrary> objTools;
inline std::shared_ptr<LanguageLibrary> objLanguage;
inline HostDatabase* objDatabase = nullptr;
inline IHostMainForm* objHostMainForm = nullptr;
inline IHostSettingsStore* objHostSettings = nullptr;
inline IHostErrorDisplay* objHostError = nullptr;

inline std::shared_ptr<cIntraStat> gIntraStat;
// Element 0 is not used; the table is searched from element 1.
inline QVector<tMappingRow> gMappingTable;

inline qint16 gDlgResult = 0;
inline QString gDlgValue1;
inline QString gDlgValue2;
inline QString gDlgFileName;
inline QDate gDlgDateFrom;
inline QDate gDlgDateTo;
inline bool gDlgDeleteAll = false;

inline ErrorState Err;
inline UiServices ui;

// The registry key of the user's last folders ("PathMldg", "PathExport", "PathImport").
inline const QString RegistryKey = QStringLiteral("Software\\ZUB\\Vemo\\Intrastat");

// Back to the values at loading, so tests never depend on their order.
void reset();

}

// Reports the error being handled (Global::Err) through the host's error
// display and, when enabled, the error log. A failure here reaches the caller.
void ReportError(const QString& ModuleName, const QString& ProcName);
