/*
 * Converts the settings between the page's controls, one semicolon-separated text and the company
 * settings in the database, together with the text of the mapping table. LoadSettings falls back
 * on the default text, so makeDefaultSettingsString has to run first. Loading keeps two snapshots:
 * the texts as read, which storedAsRead compares with the database, and the fields and table as
 * shown. takeUpStoredSettings uses the latter to merge the user's changes into settings stored in
 * the meantime. CheckSettings composes the texts for saving, and saved makes them the new
 * snapshots.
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

#include <array>

namespace {
const QString kModule = QStringLiteral("Intrastat_Main");
const QChar kSeparator = u';';
// Stands in for a semicolon inside a value, so that splitting the settings text does not cut the
// value in two.
const QChar kStoredSeparator = QChar(0);
// 7 boxes plus combos 12 to 18 give 7 + 18 - 12 + 1 = 14 fields. Fields 0 to 6 are the boxes by
// index and 7 to 13 the combos; the captions below must keep this order.
constexpr int kFieldCount = SettingsPage::BoxCount + SettingsPage::LastCombo - SettingsPage::FirstCombo + 1;
// The field's caption on the page, for a message.
const std::array<QString, kFieldCount> kFieldCaptions = {
    QStringLiteral("Umsatzsteuer-Identnummer"),          QStringLiteral("Zusatz"),
    QStringLiteral("Material-Nr. Einfuhr"),              QStringLiteral("Internetseite für die Übertragung"),
    QStringLiteral("Importbereich der Warennummern von"), QStringLiteral("Importbereich der Warennummern bis"),
    QStringLiteral("Material-Nr. Ausfuhr"),              QStringLiteral("Bundesland"),
    QStringLiteral("Vorg. Einkauf: Verkehrszweig"),      QStringLiteral("Vorg. Einkauf: Verfahrenscode"),
    QStringLiteral("Vorg. Verkauf: Verkehrszweig"),      QStringLiteral("Vorg. Verkauf: Verfahrenscode"),
    QStringLiteral("Vorg. Einkauf: Art d. Gesch."),      QStringLiteral("Vorg. Verkauf: Art d. Gesch."),
};

// The field of the settings text; a text of too few fields fails here.
const QString& fieldOf(const QStringList& fields, int index)
{
    // With 13 fields, index 13 raises the subscript error. Fields beyond the fourteenth are not
    // looked at.
    if (index >= fields.size())
        throw ComponentError::of(ErrorNumber::SubscriptOutOfRange);
    return fields[index];
}
}

SettingsText::SettingsText(SettingsPage& page) : m_page(page)
{
}

// A null value becomes an empty field, so the number of fields stays the same.
QString SettingsText::EncodeSettingValue(const QVariant& Value)
{
    if (ValueConversion::isNull(Value))
        return QString();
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

// Accepts a number of digits alone or one with a two-character prefix: DE12345678901 yields
// 12345678901. No address row, a null value or any other form yields an empty text, and the box
// starts empty.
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
    // After an error the default is empty, which LoadSettings takes as nothing to distribute, so
    // the controls keep their contents.
    trap.onError([&] { m_strDefaultSettings.clear(); });
    trap.run([&] {
        // The separators must add up to 14 fields. Boxes 1, 2 and 6 and combo 12 stay empty, boxes
        // 4 and 5 get 87032110 and 87033390, and combos 13 to 18 get 3, 43000, 3, 10000, 11 and
        // 11. The web address is encoded because it may contain a semicolon; the VAT number
        // consists of digits.
        m_strDefaultSettings = vatIdDefault() + QStringLiteral(";;;") + EncodeSettingValue(webAddress())
                               + QStringLiteral(";87032110;87033390;;;3;43000;3;10000;11;11");
    });
}

// No value means that nothing is stored, which differs from a stored empty text: only the former
// makes the callers use the default settings.
std::optional<QString> SettingsText::readSetting(qint32 settingNumber)
{
    QString text;
    HostDatabase* db = Global::objDatabase;
    const bool found = Required::object(Global::objTools)
                           .ReadDbSetting(db, Global::lngCompanyID, Global::lngHostInfo102, Global::lngHostInfo111,
                                          settingNumber, 0, text);
    // The database pointer is passed through a local variable and written back, so a pointer
    // exchanged during the call is taken over.
    Global::objDatabase = db;
    return found ? std::optional<QString>(text) : std::nullopt;
}

SettingsText::Stored SettingsText::readStored()
{
    return {readSetting(SettingsTextNumber), readSetting(MappingTableTextNumber)};
}

// Box texts are encoded, combo values are taken as they are and must therefore contain no
// semicolon.
QStringList SettingsText::pageFields() const
{
    QStringList fields;
    for (int box = 0; box < SettingsPage::BoxCount; ++box)
        fields.append(EncodeSettingValue(m_page.txtTabSettings(box)->text()));
    for (int combo = SettingsPage::FirstCombo; combo <= SettingsPage::LastCombo; ++combo)
        fields.append(m_page.cboMldgDetail(combo)->Value());
    return fields;
}

// Reverses pageFields for one field. Index 7 plus 5 is combo 12, and 13 plus 5 is combo 18.
void SettingsText::setPageField(int index, const QString& field)
{
    if (index < SettingsPage::BoxCount)
        m_page.txtTabSettings(index)->setText(DecodeSettingValue(field));
    else
        m_page.cboMldgDetail(index + 5)->setValue(field);
}

void SettingsText::distributeSettings(const QString& settings)
{
    // Empty parts are kept by the split, which matters because a field is known by its position
    // alone.
    const QStringList fields = settings.split(kSeparator);
    for (int index = 0; index < kFieldCount; ++index)
        setPageField(index, fieldOf(fields, index));
}

// Reads the fields back from the controls, so the snapshot has the same form as a later
// pageFields. Call it once both the controls and the global table are filled.
void SettingsText::rememberShown()
{
    m_shownFields = pageFields();
    m_shownTable = MappingTableText::compose(Global::gMappingTable);
}

void SettingsText::LoadSettings()
{
    ErrorTrap trap(kModule, QStringLiteral("LoadSettings"));
    trap.run([&] {
        m_read = readStored();
        const QString settings = m_read.settings.value_or(m_strDefaultSettings);
        if (!settings.isEmpty())
            distributeSettings(settings);
        const QString table = m_read.table.value_or(QString());
        // Without a stored table nothing is parsed and the global table stays as it is.
        if (!table.isEmpty())
            MappingTableText::parse(table, Global::gMappingTable);
        if (mappingTableLoaded)
            mappingTableLoaded();
        rememberShown();
        // Comes last because filling the controls can itself raise the flag.
        m_page.setBlnSettingsChanged(false);
    });
}

bool SettingsText::storedAsRead()
{
    // Reads both texts anew and leaves m_read alone, so repeated calls compare with the same
    // state.
    return readStored() == m_read;
}

// Takes the texts just stored as the new state without reading them again. The fields stay
// encoded, as pageFields delivers them. The page's flag of unsaved changes is not touched here.
void SettingsText::saved(const QString& SettingsText, const QString& TableText)
{
    m_read = {SettingsText, TableText};
    m_shownFields = SettingsText.split(kSeparator);
    m_shownTable = TableText;
}

// Merges three states: what was shown before, what the user has now and what is stored now. The
// user's fields, the table and the old snapshots are copied first because the steps below
// overwrite them. The result names the fields changed on both sides, for a message.
QStringList SettingsText::takeUpStoredSettings()
{
    const QStringList mine = pageFields();
    const QVector<tMappingRow> myTable = Global::gMappingTable;
    const QString myTableText = MappingTableText::compose(myTable);
    const QStringList before = m_shownFields;
    const QString tableBefore = m_shownTable;
    const auto changedByUser = [&before, &mine](int index) {
        // If nothing was shown before, there is no basis for comparison and the field counts as
        // changed by the user.
        return index >= before.size() || mine[index] != before[index];
    };

    m_read = readStored();
    const QString settings = m_read.settings.value_or(m_strDefaultSettings);
    if (!settings.isEmpty())
        distributeSettings(settings);
    MappingTableText::parse(m_read.table.value_or(QString()), Global::gMappingTable);
    // The snapshot must be taken before the user's values are put back, so that it describes the
    // stored state and those values show up as changes against it.
    rememberShown();

    QStringList changedOnBoth;
    bool kept = false;
    for (int index = 0; index < kFieldCount; ++index) {
        // Suppose 3 was shown and the user has 4. If 3 is still stored, 4 is put back silently; if
        // 5 is stored, 4 is put back and the caption reported; if 4 is stored, nothing remains to
        // be done.
        if (!changedByUser(index) || mine[index] == m_shownFields[index])
            continue;
        setPageField(index, mine[index]);
        kept = true;
        if (index < before.size() && m_shownFields[index] != before[index])
            changedOnBoth << kFieldCaptions[index];
    }
    // The table is compared and kept as a whole: if the user changed any row, the user's table
    // replaces the stored one, without merging single rows.
    if (myTableText != tableBefore && myTableText != m_shownTable) {
        Global::gMappingTable = myTable;
        kept = true;
        if (m_shownTable != tableBefore)
            changedOnBoth << QStringLiteral("Zuordnungstabelle Fzg.-Handel");
    }
    if (mappingTableLoaded)
        mappingTableLoaded();
    // The page counts as changed only if some value of the user's differs from the stored state.
    m_page.setBlnSettingsChanged(kept);
    return changedOnBoth;
}

// Returns false for incomplete settings but fills both texts all the same, so the caller can still
// decide to store them.
bool SettingsText::CheckSettings(QString& SettingsText, QString& TableText)
{
    bool result = false;
    ErrorTrap trap(kModule, QStringLiteral("CheckSettings"));
    trap.run([&] {
        // The grid's pending edits have to reach the global table before its text is composed
        // below, or they would be missing from it.
        if (takeOverMappingEdits)
            takeOverMappingEdits();
        bool complete = true;
        const QStringList fields = pageFields();
        for (int combo = SettingsPage::FirstCombo; combo <= SettingsPage::LastCombo; ++combo) {
            // Combo 12 is field 7, hence the minus 5. A field that yields the number 0 counts as
            // not chosen.
            if (ValueConversion::numberAtStart(fields[combo - 5]) == 0)
                complete = false;
        }
        SettingsText = fields.join(kSeparator);
        TableText = MappingTableText::compose(Global::gMappingTable);
        // Row 0 is no data row, so a size of 1 means an empty table.
        if (Global::gMappingTable.size() <= 1)
            complete = false;
        result = complete;
    });
    return result;
}
