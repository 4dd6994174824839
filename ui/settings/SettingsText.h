#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class SettingsPage;

// The settings text of the company (setting 9138: the seven boxes and the
// seven default combos of the settings page joined by ";") and the mapping
// table's stored text (setting 9139): the default text, loading both into the
// page and the mapping table, and composing both with the completeness check.
class SettingsText {
public:
    static constexpr qint32 SettingsTextNumber = 9138;
    static constexpr qint32 MappingTableTextNumber = 9139;

    explicit SettingsText(SettingsPage& page);

    // The company's VAT id from its address, the installation's web address
    // and the fixed defaults; the empty text after a reported error.
    void makeDefaultSettingsString();
    const QString& strDefaultSettings() const { return m_strDefaultSettings; }

    void LoadSettings();
    // Composes both texts from the page and the mapping table, a row still
    // being edited included; true when the settings are complete (every
    // default chosen, at least one mapping row).
    bool CheckSettings(QString& SettingsText, QString& TableText);

    // Whether the company's settings are still stored as this page read (or
    // last saved) them; read inside the save's transaction, so that a save
    // never stores over what another workstation saved meanwhile.
    bool storedAsRead();
    // The texts just stored from the page are what it read.
    void saved(const QString& SettingsText, const QString& TableText);
    // Another workstation saved settings since this page read them: the page
    // and the mapping table take up the stored ones, and keep what the user
    // changed and has not saved (a field, or the table as a whole), which
    // stays a change. Returns the captions of what both changed.
    QStringList takeUpStoredSettings();

    // A box text may hold ";": it is stored as the NUL character.
    static QString EncodeSettingValue(const QVariant& Value);
    static QString DecodeSettingValue(const QVariant& Value);

    // Set by the mapping grid: takes up a newly loaded table (last position, re-read).
    std::function<void()> mappingTableLoaded;
    // Set by the mapping grid: hands a row still being edited to the table, so
    // that the check and whoever uses the table see it as the user does.
    std::function<void()> takeOverMappingEdits;

private:
    // The company's stored texts; none when the company has no such setting.
    struct Stored {
        std::optional<QString> settings;
        std::optional<QString> table;
        bool operator==(const Stored&) const = default;
    };

    QString vatIdDefault() const;
    static QString webAddress();
    static std::optional<QString> readSetting(qint32 settingNumber);
    static Stored readStored();
    // The 14 fields of the settings text as the page holds them.
    QStringList pageFields() const;
    void setPageField(int index, const QString& field);
    // The settings text over the boxes and combos; a text of too few fields fails at the first missing one.
    void distributeSettings(const QString& settings);
    void rememberShown();

    SettingsPage& m_page;
    QString m_strDefaultSettings;
    // What the page last read or saved, and how the page showed it then.
    Stored m_read;
    QStringList m_shownFields;
    QString m_shownTable;
};
