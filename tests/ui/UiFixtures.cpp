#include "UiFixtures.h"

#include "Global.h"
#include "HostDatabase.h"
#include "TestEnvironment.h"
#include "ToolsLibrary.h"

#include <QTest>
#include <QWidget>

namespace UiFixtures {

tMappingRow mappingRow()
{
    tMappingRow row;
    row.VehType = 11;
    row.CCMHigh = 1400;
    row.Fueltype = 21;
    row.KeyNew = QStringLiteral("87032110");
    row.KeyUsed = QStringLiteral("87032190");
    return row;
}

QStringList reportedProcedures(const TestEnvironment& env)
{
    QStringList names;
    for (const auto& report : env.errors.reports)
        names << report.ProcedurName;
    return names;
}

void storeSetting(TestEnvironment& env, qint32 number, const QString& text)
{
    HostDatabase* db = &env.db();
    Global::objTools->WriteDbSetting(db, Global::lngCompanyID, Global::strUserName, 0, 0, number, 0, text);
}

QVariant storedSetting(TestEnvironment& env, qint32 number)
{
    return env.scalar(QStringLiteral("SELECT SettingValue FROM ToolsCompanySettings WHERE SettingNo=?"), {number});
}

bool showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

}
