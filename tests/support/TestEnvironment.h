#pragma once

#include "FakeErrorDisplay.h"
#include "FakeHost.h"
#include "MemoryClipboard.h"
#include "MemoryRegistry.h"
#include "RecordingShell.h"
#include "ScriptedCursor.h"
#include "ScriptedFileDialog.h"
#include "ScriptedMessageBox.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class HostDatabase;

// A fresh component state for one test: an empty host database with the full
// schema (a file in a temporary folder, or on the PostgreSQL server that
// TestDatabase names), the tools library, a recording error display
// and scripted screen services, company 1 and user "Tester". The destructor
// resets the shared state.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();

    HostDatabase& db() { return *m_db; }
    // Where the database is, for another connection (another workstation).
    const QString& location() const { return m_location; }
    QString path(const QString& fileName) const { return m_dir.filePath(fileName); }
    // Runs a query and returns the first column of the first row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Every row of the tables as text, one line a row, to compare a state before and after.
    QString dump(const QStringList& tables);

    FakeErrorDisplay errors;
    FakeSettingsStore settings;
    FakeMainForm mainForm;
    ScriptedMessageBox messages;
    ScriptedCursor cursor;
    ScriptedFileDialog fileDialog;
    MemoryClipboard clipboard;
    RecordingShell shell;
    std::shared_ptr<MemoryRegistry> registry;

private:
    QTemporaryDir m_dir;
    QString m_location;
    std::unique_ptr<HostDatabase> m_db;
};
