/*
 * Formats each collected error report in stored order; no reports give an empty list.
 */
#include "ReportList.h"

#include "TestEnvironment.h"

QStringList reportsOf(const TestEnvironment& env)
{
    QStringList reports;
    for (const auto& report : env.errors.reports)
        reports << QStringLiteral("%1 %2.%3").arg(report.ErrorNr).arg(report.MODULNAME, report.ProcedurName);
    return reports;
}
