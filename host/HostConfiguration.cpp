/*
 * Works out which database and settings file the host uses and the values it starts with, from the
 * command line, the settings file and built-in defaults, in that order of precedence. parse must
 * succeed first, since it sets the members that onServer and writeMissingDefaults rely on. One
 * table of host values drives the options, the lookup and the defaults written back, so they use
 * the same names. The database location is settled before the host values are read, because the
 * default place of the settings file can depend on it.
 */
#include "HostConfiguration.h"

#include "DatabaseEngine.h"
#include "DemoDatabase.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QSettings>

namespace {
struct HostValue {
    // Number under which parse stores the value in m_info, and by which defaultValue chooses its
    // default.
    qint32 info;
    QString name; // the option's and the settings file's key
    QString description;
    // Makes parse reject text that is not a whole number; the value is still kept as text.
    bool numeric;
};

// Built on the first call and shared afterwards, so the returned reference stays valid. A new
// entry becomes an option, a settings key and a written default at once; its default is 0 unless
// defaultValue gets a case for it.
const QList<HostValue>& hostValues()
{
    static const QList<HostValue> values = {
        {100, QStringLiteral("company"), QStringLiteral("Firmennummer"), true},
        {102, QStringLiteral("info102"), QStringLiteral("erster Einstellungskontext"), true},
        {104, QStringLiteral("language"), QStringLiteral("Sprachnummer (1031 Deutsch, 1033 Englisch)"), true},
        {107, QStringLiteral("user"), QStringLiteral("Benutzername"), false},
        {111, QStringLiteral("info111"), QStringLiteral("zweiter Einstellungskontext"), true},
        {117, QStringLiteral("log-errors"), QStringLiteral("Fehlerprotokoll (0 aus, 1 an)"), true},
        {118, QStringLiteral("info118"), QStringLiteral("Wert für das Fehlerprotokoll"), true},
    };
    return values;
}

QString defaultValue(qint32 info)
{
    switch (info) {
    case 100:
    case 102:
    case 111:
        return QStringLiteral("1");
    case 104:
        return QStringLiteral("1031");
    // Falls back to a fixed name where the USER variable is unset or empty.
    case 107: {
        const QString login = qEnvironmentVariable("USER");
        return login.isEmpty() ? QStringLiteral("Benutzer") : login;
    }
    default:
        return QStringLiteral("0");
    }
}

// These are keys in the settings file and also the names of the matching command line options.
const QString kDatabaseKey = QStringLiteral("db");
const QString kServerKey = QStringLiteral("db-url");

// QSettings reads the part before the slash as the section of the INI file.
QString groupKey(const QString& name)
{
    return QString::fromLatin1(HostConfiguration::SettingsGroup) + QLatin1Char('/') + name;
}

// Shared by usage and parse, so the help text lists exactly the options that are accepted.
void setUpParser(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral("ZUB Halvora, Händlerverwaltung für den Fahrzeughandel"));
    parser.addOption({QStringLiteral("demo"), QStringLiteral("Demodatenbank verwenden (wird beim ersten Start angelegt)")});
    parser.addOption({QStringLiteral("db"), QStringLiteral("Datenbankdatei"), QStringLiteral("DATEI")});
    parser.addOption({kServerKey,
                      QStringLiteral("Datenbank auf einem PostgreSQL-Server, z. B. "
                                     "postgresql://benutzer@rechner:5432/halvora (mit --demo: Demodaten anlegen, "
                                     "wenn die Datenbank leer ist)"),
                      QStringLiteral("ADRESSE")});
    parser.addOption({QStringLiteral("settings"),
                      QStringLiteral("Einstellungsdatei (Vorgabe: %1 neben der Datenbankdatei, beim Server im "
                                     "aktuellen Ordner)")
                          .arg(QString::fromLatin1(HostConfiguration::SettingsFileName)),
                      QStringLiteral("DATEI")});
    for (const HostValue& value : hostValues())
        parser.addOption({value.name, value.description, value.numeric ? QStringLiteral("ZAHL") : QStringLiteral("TEXT")});
    parser.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Diese Hilfe anzeigen")});
}
}

bool HostConfiguration::onServer() const
{
    return DatabaseEngine::isServerAddress(m_databaseLocation);
}

QString HostConfiguration::usage()
{
    QCommandLineParser parser;
    setUpParser(parser);
    return parser.helpText();
}

// The first argument is taken as the program name and skipped. On false, errorText holds the
// reason and some members may already be set, so the object is usable only after true.
bool HostConfiguration::parse(const QStringList& arguments, const QString& demoFolder, QString& errorText)
{
    QCommandLineParser parser;
    setUpParser(parser);
    // QCommandLineParser::parse only reports errors, where process would end the program. The list
    // of unknown options is empty for other mistakes, such as an option without its value.
    if (!parser.parse(arguments)) {
        errorText = parser.unknownOptionNames().isEmpty()
                        ? QStringLiteral("Ungültiger Aufruf: ") + parser.errorText()
                        : QStringLiteral("Unbekannte Option: ") + parser.unknownOptionNames().join(QStringLiteral(", "));
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        errorText = QStringLiteral("Unerwartetes Argument: ") + parser.positionalArguments().constFirst();
        return false;
    }
    m_demo = parser.isSet(QStringLiteral("demo"));
    // An option given with an empty value is treated here like one not given.
    const QString dbOption = parser.value(QStringLiteral("db"));
    const QString serverOption = parser.value(kServerKey);
    // The demo option fixes the file itself, so it excludes a database file but not a server
    // address.
    if (m_demo && !dbOption.isEmpty()) {
        errorText = QStringLiteral("Die Optionen --demo und --db schließen einander aus.");
        return false;
    }
    if (!dbOption.isEmpty() && !serverOption.isEmpty()) {
        errorText = QStringLiteral("Die Optionen --db und --%1 schließen einander aus.").arg(kServerKey);
        return false;
    }
    // An address given as a file would be shown whole, password and all, as a missing file.
    static const QRegularExpression addressForm(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    // The pattern needs "://" after the scheme, so a Windows path such as C:\data\cars.db is still
    // accepted as a file.
    if (addressForm.match(dbOption).hasMatch()) {
        errorText = QStringLiteral("Die Option --db erwartet eine Datenbankdatei; die Adresse eines "
                                   "Datenbankservers wird mit --%1 angegeben.")
                        .arg(kServerKey);
        return false;
    }
    QString settingsFolder;
    // Remembers that the location was given as a server address, by option or by settings entry,
    // so that a malformed one is reported as such further down and not as a missing file.
    bool serverNamed = !serverOption.isEmpty();
    if (serverNamed) {
        m_databaseLocation = serverOption;
        // An address has no folder of its own to hold the settings file.
        settingsFolder = m_demo ? demoFolder : QDir::currentPath();
    } else if (m_demo) {
        m_databaseLocation = QDir(demoFolder).absoluteFilePath(QString::fromLatin1(DemoDatabase::FileName));
    } else if (!dbOption.isEmpty()) {
        m_databaseLocation = QFileInfo(dbOption).absoluteFilePath();
    }
    // Applies to the demo and file cases; with only a settings option both are still empty here.
    if (settingsFolder.isEmpty() && !m_databaseLocation.isEmpty())
        settingsFolder = QFileInfo(m_databaseLocation).absolutePath();

    m_settingsPath = parser.value(QStringLiteral("settings"));
    if (m_settingsPath.isEmpty() && !settingsFolder.isEmpty())
        m_settingsPath = QDir(settingsFolder).absoluteFilePath(QString::fromLatin1(SettingsFileName));
    // Still empty only if no database, demo or settings option was given, so there is nowhere to
    // look.
    if (m_settingsPath.isEmpty()) {
        errorText = QStringLiteral("Keine Datenbank angegeben. Bitte --demo, --db DATEI, --%1 ADRESSE oder "
                                   "--settings DATEI (mit dem Eintrag \"%2\" oder \"%1\" in der Gruppe [%3]) "
                                   "angeben.")
                        .arg(kServerKey, kDatabaseKey, QString::fromLatin1(SettingsGroup));
        return false;
    }
    m_settingsPath = QFileInfo(m_settingsPath).absoluteFilePath();

    // A file that does not exist reads as empty, so the defaults apply on a first start.
    const QSettings file(m_settingsPath, QSettings::IniFormat);
    // The settings file is asked for a database only when the command line named none.
    if (m_databaseLocation.isEmpty()) {
        const QString storedFile = file.value(groupKey(kDatabaseKey)).toString();
        const QString storedServer = file.value(groupKey(kServerKey)).toString();
        if (!storedFile.isEmpty() && !storedServer.isEmpty()) {
            errorText = QStringLiteral("Die Einstellungsdatei \"%1\" nennt zwei Datenbanken (Einträge \"%2\" und "
                                       "\"%3\" in der Gruppe [%4]).")
                            .arg(m_settingsPath, kDatabaseKey, kServerKey, QString::fromLatin1(SettingsGroup));
            return false;
        }
        if (storedFile.isEmpty() && storedServer.isEmpty()) {
            errorText = QStringLiteral("Die Einstellungsdatei \"%1\" nennt keine Datenbank (Eintrag \"%2\" oder "
                                       "\"%3\" in der Gruppe [%4]).")
                            .arg(m_settingsPath, kDatabaseKey, kServerKey, QString::fromLatin1(SettingsGroup));
            return false;
        }
        serverNamed = !storedServer.isEmpty();
        // A relative entry counts from the folder of the settings file, not from the current one
        // as with the command line option: data/cars.db in /srv/app/host.ini means
        // /srv/app/data/cars.db.
        m_databaseLocation = serverNamed ? storedServer : QFileInfo(m_settingsPath).dir().absoluteFilePath(storedFile);
    }
    if (serverNamed && !onServer()) {
        errorText = DatabaseEngine::invalidAddressText(m_databaseLocation);
        return false;
    }
    // The demo file may be missing because it is created later, and a server database cannot be
    // checked as a file.
    if (!m_demo && !onServer() && !QFileInfo::exists(m_databaseLocation)) {
        errorText = QStringLiteral("Die Datenbank \"%1\" existiert nicht.").arg(m_databaseLocation);
        return false;
    }

    for (const HostValue& value : hostValues()) {
        // With --language 1033 the entry in the file is ignored; without the option the entry
        // counts, and without an entry the default 1031.
        const QString text = parser.isSet(value.name)
                                 ? parser.value(value.name)
                                 : file.value(groupKey(value.name), defaultValue(value.info)).toString();
        bool ok = true;
        // Only the check ignores surrounding spaces; the text is stored as given. An empty entry
        // for a numeric value fails here and does not fall back to the default.
        if (value.numeric)
            text.trimmed().toInt(&ok);
        if (!ok) {
            errorText = QStringLiteral("Ungültiger Wert für %1 (%2): \"%3\" ist keine ganze Zahl.")
                            .arg(value.name, value.description, text);
            return false;
        }
        m_info.insert(value.info, text);
    }
    return true;
}

// Adds only keys that are absent, and with their defaults, not with this run's options: after a
// start with --language 1033 a new file still gets 1031.
void HostConfiguration::writeMissingDefaults() const
{
    QSettings file(m_settingsPath, QSettings::IniFormat);
    for (const HostValue& value : hostValues()) {
        if (!file.contains(groupKey(value.name)))
            file.setValue(groupKey(value.name), defaultValue(value.info));
    }
    // A demo database is not recorded. An existing entry stays even if this run used another
    // database, which also keeps the file from naming two, a state parse rejects.
    if (m_demo || file.contains(groupKey(kDatabaseKey)) || file.contains(groupKey(kServerKey)))
        return;
    // A file is stored relative to the settings file's folder, the base parse uses to resolve it,
    // so both can be moved together.
    if (onServer())
        file.setValue(groupKey(kServerKey), DatabaseEngine::displayName(m_databaseLocation));
    else
        file.setValue(groupKey(kDatabaseKey), QFileInfo(m_settingsPath).dir().relativeFilePath(m_databaseLocation));
}
