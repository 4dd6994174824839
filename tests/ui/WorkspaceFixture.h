#pragma once

#include "EngineFixture.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class Intrastat_Main;
class TestEnvironment;

// Lines, exports and the shown main window for the tests of the declarations workspace.
namespace WorkspaceFixture {
constexpr qint32 Purchase = 1;
constexpr qint32 Sale = 2;

// A complete line of the kind (open unless exportId says otherwise), described
// by article and client, its commodity number in the catalogue; returns its
// record id.
qint32 addLine(TestEnvironment& env, qint32 type, const QString& article, EngineFixture::Line line = {});
// A complete line declared by the export.
EngineFixture::Line submitted(qint32 exportId);
// The main window, loaded, shown and active so that the focus works.
std::unique_ptr<Intrastat_Main> openWindow();
// A column of the line's stored row; null when there is no row.
QVariant stored(TestEnvironment& env, qint32 recordId, const QString& column);
qint32 storedLineCount(TestEnvironment& env);
// The texts of the message boxes shown so far, in order.
QStringList messageTexts(const TestEnvironment& env);
}
