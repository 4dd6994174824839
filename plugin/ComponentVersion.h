#pragma once

#include <QString>

// The component's version information (file and product version 1.0.0.10).
namespace ComponentVersion {
constexpr int Major = 1;
constexpr int Minor = 0;
constexpr int Build = 0;
constexpr int Revision = 10;

inline const QString ModuleName = QStringLiteral("ZUB_IntraStat_PlugIn");
inline const QString FileName = QStringLiteral("ZUB_IntraStat_PlugIn.dll");
inline const QString ProductName = QStringLiteral("ZUB Intrastat Meldung");
inline const QString FileDescription =
    QStringLiteral("Erfassen von Daten für die Intrastathandelsstatistik, Dateierstellung zur Bereitstellung an das "
                   "statistische Bundesamt");
inline const QString Copyright = QStringLiteral("Copyright © 2004-2026 ZUB Software GmbH");
inline const QString CompanyName = QStringLiteral("ZUB Software GmbH");

// "1.00.010": major with at least one digit, minor with two, revision with three.
QString versionText(int major, int minor, int revision);
}
