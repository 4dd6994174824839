#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>

class TestEnvironment;
class cIntraStat;

// Rows of the host's and the component's tables for the engine tests.
namespace EngineFixture {

// A purchase (kind 1) or sale (kind 2) of a vehicle with its partner.
struct Deal {
    int kind = 1;
    // A date, or a date and time of day as the host may keep it.
    QVariant date = QDate(2004, 6, 15);
    QVariant vatId = QStringLiteral("FR12345678901");
    qint32 company = 1;
    QVariant vehicleType = 10;
    QVariant fuel = 20;
    QVariant seats = 5;
    QVariant ccm = 1600;
    QVariant maxWeight = 1800;
    QVariant kW = 85;
    QVariant state = -151;
    QVariant manufacturer = QStringLiteral("VW");
    QVariant type = QStringLiteral("Golf");
    QVariant model = QStringLiteral("GTI");
    QVariant chassis = QStringLiteral("WVW123");
    QVariant firstName = QStringLiteral("Jean");
    QVariant name = QStringLiteral("Dupont");
    QVariant postcode = QStringLiteral("75001");
    QVariant town = QStringLiteral("Paris");
    QVariant mass = 1250;
    QVariant price = 18000.0;
};

// Returns the deal's record id.
qint32 addDeal(TestEnvironment& env, const Deal& deal);

// A complete open purchase line unless changed.
struct Line {
    qint32 exportId = -1;
    qint32 company = 1;
    qint32 type = 1;
    QString country = QStringLiteral("FR");
    QString region = QStringLiteral("09");
    qint32 transType = 11;
    QString sova = QStringLiteral("87032319");
    qint32 weight = 1250;
    QVariant amount = QStringLiteral("1");
    qint32 invoice = 18000;
    qint32 statistic = 18000;
    qint32 link = 0;
    qint32 linkType = 0;
    QVariant date = QDate(2004, 6, 15);
    qint32 transport = 3;
    QString procedure = QStringLiteral("10000");
};

// Returns the line's record id.
qint32 insertLine(TestEnvironment& env, const Line& line);

// A catalogue row; unit is the 2-digit code followed by the unit's text.
void insertSova(TestEnvironment& env, const QString& number, const QString& description,
                const QString& unit = QStringLiteral("00"));

// A period export row of the company.
void insertExport(TestEnvironment& env, qint32 exportId, const QDate& monthYear, qint32 company = 1);

// The engine, shared as the line check expects it; not initialised.
std::shared_ptr<cIntraStat> newEngine();

}
