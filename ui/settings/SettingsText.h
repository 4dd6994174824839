#pragma once

#include <QString>
#include <QVariant>

#include <functional>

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

    // A box text may hold ";": it is stored as the NUL character.
    static QString EncodeSettingValue(const QVariant& Value);
    static QString DecodeSettingValue(const QVariant& Value);

    // Set by the mapping grid: takes up a newly loaded table (last position, re-read).
    std::function<void()> mappingTableLoaded;
    // Set by the mapping grid: hands a row still being edited to the table, so
    // that the check and whoever uses the table see it as the user does.
    std::function<void()> takeOverMappingEdits;

private:
    QString vatIdDefault() const;
    static QString webAddress();
    static QString readSetting(qint32 settingNumber, const QString& defaultText);

    SettingsPage& m_page;
    QString m_strDefaultSettings;
};
