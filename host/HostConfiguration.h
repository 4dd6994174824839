#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// What the host answers the plug-in about itself (company, language, user,
// settings context, error log) and which database and settings file it uses.
// Each value comes from the command line, else from the host settings file,
// else from its default.
class HostConfiguration {
public:
    static constexpr auto SettingsFileName = "halvora-host.ini";
    // The settings file's group of the host's own values.
    static constexpr auto SettingsGroup = "Halvora";

    // arguments: the program's, its name first. demoFolder: where "--demo"
    // keeps its database. False with a German text when they do not fit.
    bool parse(const QStringList& arguments, const QString& demoFolder, QString& errorText);
    static QString usage();

    bool demo() const { return m_demo; }
    // The database file's path or the server database's postgresql:// address.
    const QString& databaseLocation() const { return m_databaseLocation; }
    bool onServer() const;
    const QString& settingsPath() const { return m_settingsPath; }

    // The answer to host information number; hasInfo is false for numbers the host does not know.
    bool hasInfo(qint32 number) const { return m_info.contains(number); }
    QString info(qint32 number) const { return m_info.value(number); }
    void setInfo(qint32 number, const QString& value) { m_info.insert(number, value); }

    // Writes the defaults of the values the settings file does not hold yet,
    // so that an installation finds every value it may change.
    void writeMissingDefaults() const;

private:
    bool m_demo = false;
    QString m_databaseLocation;
    QString m_settingsPath;
    QMap<qint32, QString> m_info;
};
