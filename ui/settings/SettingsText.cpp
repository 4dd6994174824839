/*
 * Converts the settings page and the mapping table into two stored texts and back. Both directions
 * and the default text share one field order: fields 0 to 6 are the boxes, fields 7 to 13 the
 * combos 12 to 18. makeDefaultSettingsString has to run before LoadSettings, which uses its result
 * as the fallback. CheckSettings composes and judges the texts but does not store them. Two
 * optional callbacks tie in the mapping grid, one after loading and one before composing.
 */
#include "SettingsText.h"

#include "ComponentError.h"
#include "DataCombo.h"
#include "DigitText.h"
#include "ErrorTrap.h"
#include "Global.h"
#include "HostDatabase.h"
#include "MappingTableText.h"
#include "Required.h"
#include "SettingsPage.h"
#include "TextBox.h"
#include "ToolsLibrary.h"
#include "ValueConversion.h"
#include "host/IHostSettingsStore.h"

#include <QStringList>

namespace {
const QString kModule = QStringLiteral("Intrastat_Main");
const QChar kSeparator = u';';
const QChar kStoredSeparator = QChar(0);

// The field of the settings text; a text of too few fields fails here.
const QString& fieldOf(const QStringList& fields, int index)
{
    // LoadSettings asks for fields 0 to 13, so a text needs at least 14 of them; further fields at
    // the end are ignored.
    if (index >= fields.size())
        throw ComponentError::of(ErrorNumber::SubscriptOutOfRange);
    return fields[index];
}
}

SettingsText::SettingsText(SettingsPage& page) : m_page(page)
{
}

QString SettingsText::EncodeSettingValue(const QVariant& Value)
{
    if (ValueConversion::isNull(Value))
        return QString();
    // Without the exchange a box text such as "a;b" would split into two fields and shift all
    // later ones by one.
    return Value.toString().replace(kSeparator, kStoredSeparator);
}

QString SettingsText::DecodeSettingValue(const QVariant& Value)
{
    if (ValueConversion::isNull(Value))
        return QString();
    return Value.toString().replace(kStoredSeparator, kSeparator);
}

QString SettingsText::webAddress()
{
    // The statistics office's address is the installation's to choose.
    return Required::object(Global::objHostSettings)
        .GetSettingVB(QStringLiteral("IntraStat"), QStringLiteral("Einstellungen"), QStringLiteral("Webadresse"),
                      QString());
}

// Finds the digits for box 0. A stored id of digits alone is taken as it is; otherwise the first
// two characters are dropped if only digits follow, so "DE123456789" gives "123456789". Any other
// form, a null value or a company without an address row gives the empty text.
QString SettingsText::vatIdDefault() const
{
    QString vatId;
    auto rs = Required::object(Global::objDatabase)
                  .OpenRecordset(QStringLiteral("SELECT AdreEgustIdNr FROM Adress WHERE AdreAddrId IN (SELECT "
                                                "CompAddrID FROM Company WHERE CompCompId=?)"),
                                 RecordsetType::ReadOnly, {Global::lngCompanyID});
    if (!rs->IsEOF()) {
        const QVariant value = rs->Fields(QStringLiteral("AdreEgustIdNr")).Value();
        const QString text = ValueConversion::isNull(value) ? QString() : value.toString();
        if (DigitText::isDigits(text))
            vatId = text;
        else if (text.size() > 2 && DigitText::isDigits(text.mid(2)))
            vatId = Required::object(Global::objTools).TextOf(text.mid(2));
    }
    rs->Close();
    return vatId;
}

void SettingsText::makeDefaultSettingsString()
{
    ErrorTrap trap(kModule, QStringLiteral("makeDefaultSettingsString"));
    // Drops an earlier default too. If readSetting then also returns an empty text, LoadSettings
    // leaves the boxes and combos as they are.
    trap.onError([&] { m_strDefaultSettings.clear(); });
    trap.run([&] {
        // The separators must add up to 14 fields: the VAT id is field 0, the web address field 3,
        // the goods number range fields 4 and 5. Field 7, the federal state, stays empty, and
        // fields 8 to 13 preset combos 13 to 18. The address is encoded so that a ";" in it adds
        // no field.
        m_strDefaultSettings = vatIdDefault() + QStringLiteral(";;;") + EncodeSettingValue(webAddress())
                               + QStringLiteral(";87032110;87033390;;;3;43000;3;10000;11;11");
    });
}

QString SettingsText::readSetting(qint32 settingNumber, const QString& defaultText)
{
    QString text = defaultText;
    // The call works on a local pointer that is written back afterwards, so a change made to it
    // would reach the global as well.
    HostDatabase* db = Global::objDatabase;
    Required::object(Global::objTools)
        .ReadDbSetting(db, Global::lngCompanyID, Global::lngHostInfo102, Global::lngHostInfo111, settingNumber, 0,
                       text);
    Global::objDatabase = db;
    return text;
}

void SettingsText::LoadSettings()
{
    ErrorTrap trap(kModule, QStringLiteral("LoadSettings"));
    trap.run([&] {
        const QString settings = readSetting(SettingsTextNumber, m_strDefaultSettings);
        if (!settings.isEmpty()) {
            // Splitting comes before decoding, because decoding brings back the ";" inside the
            // values.
            const QStringList fields = settings.split(kSeparator);
            for (int box = 0; box < SettingsPage::BoxCount; ++box)
                m_page.txtTabSettings(box)->setText(DecodeSettingValue(fieldOf(fields, box)));
            // The offset of 5 leads from combo to field: 12 reads field 7 and 18 reads field 13.
            for (int combo = SettingsPage::FirstCombo; combo <= SettingsPage::LastCombo; ++combo)
                m_page.cboMldgDetail(combo)->setValue(fieldOf(fields, combo - 5));
        }
        const QString table = readSetting(MappingTableTextNumber, QString());
        // An empty text is not parsed, so the mapping table keeps its present rows; the callback
        // below runs either way.
        if (!table.isEmpty())
            MappingTableText::parse(table, Global::gMappingTable);
        if (mappingTableLoaded)
            mappingTableLoaded();
        // Cleared last, because filling the controls above can itself raise the flag. A text with
        // too few fields throws before this line is reached.
        m_page.setBlnSettingsChanged(false);
    });
}

bool SettingsText::CheckSettings(QString& SettingsText, QString& TableText)
{
    bool result = false;
    ErrorTrap trap(kModule, QStringLiteral("CheckSettings"));
    trap.run([&] {
        if (takeOverMappingEdits)
            takeOverMappingEdits();
        bool complete = true;
        QStringList fields;
        for (int box = 0; box < SettingsPage::BoxCount; ++box)
            fields.append(EncodeSettingValue(m_page.txtTabSettings(box)->text()));
        for (int combo = SettingsPage::FirstCombo; combo <= SettingsPage::LastCombo; ++combo) {
            const QString value = m_page.cboMldgDetail(combo)->Value();
            if (ValueConversion::numberAtStart(value) == 0)
                complete = false;
            // Appended even when nothing is chosen, so that the later fields keep their positions.
            // The caller gets both texts even if the result is false.
            fields.append(value);
        }
        SettingsText = fields.join(kSeparator);
        TableText = MappingTableText::compose(Global::gMappingTable);
        // A table of size 1 still counts as having no mapping row; the check passes from size 2.
        if (Global::gMappingTable.size() <= 1)
            complete = false;
        // Assigned only at the end, so an error on the way leaves the result false.
        result = complete;
    });
    return result;
}
