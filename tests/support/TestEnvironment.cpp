#include "TestEnvironment.h"

#include "Global.h"
#include "HostDatabase.h"
#include "HostSchema.h"
#include "ToolsLibrary.h"

TestEnvironment::TestEnvironment() : registry(std::make_shared<MemoryRegistry>())
{
    Global::reset();
    m_db = std::make_unique<HostDatabase>(m_dir.filePath(QStringLiteral("host.db")));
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
    Global::reset();
}

QVariant TestEnvironment::scalar(const QString& sql, const QVariantList& params)
{
    auto rs = m_db->OpenRecordset(sql, 4, params);
    return rs->IsEOF() ? QVariant() : rs->Fields(0).Value();
}
