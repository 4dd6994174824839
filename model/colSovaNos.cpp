#include "colSovaNos.h"

#include "ColumnValue.h"
#include "ErrorTrap.h"
#include "Global.h"
#include "HostDatabase.h"
#include "ToolsLibrary.h"
#include "ValueConversion.h"

namespace {
const QString kModule = QStringLiteral("colSovaNos");
}

bool colSovaNos::Init()
{
    bool result = false;
    ErrorTrap trap(kModule, QStringLiteral("Init"));
    trap.run([&] {
        ClearCollection();
        result = ReadElementsOfRS();
    });
    return result;
}

void colSovaNos::Quit()
{
    ErrorTrap trap(kModule, QStringLiteral("Quit"));
    trap.run([&] { m_col.clear(); });
}

std::shared_ptr<cSovaNo> colSovaNos::Add(const QString& Key, const QString& Description, const QString& Number,
                                         const QString& SpecAmount, const QString& SpecAmNum, const QString& SKey)
{
    std::shared_ptr<cSovaNo> result;
    ErrorTrap trap(kModule, QStringLiteral("Add"));
    trap.run([&] {
        auto item = std::make_shared<cSovaNo>();
        item->Key = Key;
        item->setDescription(Description);
        item->setNumber(Number);
        item->setSpecAmKey(SpecAmNum);
        item->setSpecAmount(SpecAmount);
        if (ValueConversion::numberAtStart(SpecAmNum) != 0)
            item->setSpecAmNesc(true);
        m_col.add(item, SKey);
        result = item;
    });
    return result;
}

void colSovaNos::ClearCollection()
{
    ErrorTrap trap(kModule, QStringLiteral("ClearCollection"));
    trap.run([&] { m_col.clear(); });
}

QString colSovaNos::makeBorder(const QString& bound, bool isStart)
{
    QString result;
    ErrorTrap trap(kModule, QStringLiteral("makeBorder"));
    trap.run([&] {
        if (bound.isEmpty())
            result = isStart ? QStringLiteral("00000000") : QStringLiteral("99999999");
        else
            result = Global::objTools->PadText(bound, 8, QStringLiteral("0"), QStringLiteral("L"));
    });
    return result;
}

bool colSovaNos::ReadElementsOfRS()
{
    bool result = false;
    ErrorTrap trap(kModule, QStringLiteral("ReadElementsOfRS"));
    trap.run([&] {
        auto rs = Global::objDatabase->OpenRecordset(
            QStringLiteral("SELECT * FROM IntrastatSova ORDER BY InSoProductNumber"), RecordsetType::ReadOnly);
        while (!rs->IsEOF()) {
            // The stored unit is its 2-digit code followed by its text; a code alone means no unit.
            const QString unit = Global::objTools->TextOf(rs->Fields(QStringLiteral("InSoSpecAmount")));
            const bool hasUnit = unit.size() >= 3;
            const QString unitCode = hasUnit ? unit.left(2) : QStringLiteral("00");
            const QString unitText = hasUnit ? unit.mid(2) : QString();
            const QString number = ColumnValue::text(rs->Fields(QStringLiteral("InSoProductNumber")));
            Add(number, ColumnValue::text(rs->Fields(QStringLiteral("InSoProductDescription"))), number, unitText,
                unitCode, number);
            rs->MoveNext();
        }
        rs->Close();
        result = true;
    });
    return result;
}
