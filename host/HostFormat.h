#pragma once

#include "host/IHostFormat.h"

// The host's number and date formats (its format object "ZUB_Translate1"):
// amounts with two decimals, euros, German dates.
class HostFormat : public IHostFormat {
public:
    QString Format_Currency2US() const override { return QStringLiteral("#,##0.00"); }
    QString Character_Currency2() const override { return QStringLiteral("€"); }
    QString Format_TDBNumber_Currency2() const override { return QStringLiteral("#.###.##0,00 €"); }
    QString Format_Date() const override { return QStringLiteral("dd.mm.yyyy"); }
};
