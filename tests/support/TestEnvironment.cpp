/*
 * Builds the global state the component runs on and clears it again. The constructor resets
 * Global, creates the schema in an empty database, then points Global at this object's members.
 * Most of these are plain pointers, so the environment must outlive its users, and a second one
 * would take over the state.
 */
#include "TestEnvironment.h"

#include "Global.h"
#include "HostDatabase.h"
#include "HostSchema.h"
#include "TestDatabase.h"
#include "ToolsLibrary.h"

TestEnvironment::TestEnvironment() : registry(std::make_shared<MemoryRegistry>())
{
    Global::reset();
    m_location = TestDatabase::freshLocation(m_dir);
    m_db = std::make_unique<HostDatabase>(m_location);
    HostSchema::create(*m_db);
    Global::objDatabase = m_db.get();
    Global::objTools = std::make_shared<ToolsLibrary>(registry);
    Global::objHostError = &errors;
    Global::objHostSettings = &settings;
    Global::objHostMainForm = &mainForm;
    Global::lngCompanyID = 1;
    Global::strUserName = QStringLiteral("Tester");
    Global::lngLanguageID = 1;
    Global::ui = UiServices{&messages, &cursor, &fileDialog, &clipboard, &shell};
}

TestEnvironment::~TestEnvironment()
{
    // The members still exist here, so Global lets go of its pointers before their targets are
    // destroyed.
    Global::reset();
}

QVariant TestEnvironment::scalar(const QString& sql, const QVariantList& params)
{
    auto rs = m_db->OpenRecordset(sql, 4, params);
    // Without a row the result is an invalid QVariant, which toInt reads as 0.
    return rs->IsEOF() ? QVariant() : rs->Fields(0).Value();
}

QString TestEnvironment::dump(const QStringList& tables)
{
    QStringList rows;
    for (const QString& table : tables) {
        // The fixed order makes two dumps comparable; a table without RecordID cannot be dumped.
        auto rs = m_db->OpenRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY RecordID").arg(table), 4);
        for (; !rs->IsEOF(); rs->MoveNext()) {
            QStringList values;
            for (int i = 0; i < rs->FieldCount(); ++i)
                values << rs->Fields(i).Value().toString();
            rows << values.join(QLatin1Char('|'));
        }
    }
    return rows.join(QLatin1Char('\n'));
}
