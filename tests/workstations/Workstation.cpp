// One workstation of the two-workstation tests: a process of its own with its
// own connection to the host database. It runs the component's operations on
// commands read from its standard input and answers each with one line:
// the result, a tab, the number of error reports, a tab, the messages shown.
//
//   init                   the engine's start (placeholder row, loading)
//   export FROM TO         a new export of the period (ISO dates); result: number and its line numbers
//   import FROM TO         determines the lines of the period; result: the count
//   save KEY               changes the open purchase line's mass and saves it; result: 1 stored, 0 not
//   invoice KEY VALUE      sets the open purchase line's invoice value and saves it; result as for save
//   delete KEY             deletes the open purchase line; result: 1, or 0 when it was changed elsewhere
//   reexport N             builds export N's texts again; result: as for export
//   undo N                 undoes export N; result: 1 undone, 0 not
//   exports                result: the export numbers of the history held, newest first
//   refresh                reloads the collections
//   open                   result: the record numbers of the open lines held

#include "ComponentError.h"
#include "FakeErrorDisplay.h"
#include "Global.h"
#include "HostDatabase.h"
#include "ScriptedCursor.h"
#include "ScriptedMessageBox.h"
#include "ToolsLibrary.h"
#include "cIntraStat.h"
#include "colExpMldgen.h"
#include "colMldg.h"

#include <QCoreApplication>
#include <QDate>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <functional>

namespace {
QString changed(bool elsewhere)
{
    return elsewhere ? QStringLiteral(" changed") : QString();
}

QString exportOf(cIntraStat& engine, qint32 exportNumber, const QDate& from = {}, const QDate& to = {})
{
    QString arrivals;
    QString dispatches;
    const qint32 number = engine.CreateFile(exportNumber, arrivals, dispatches, QStringLiteral("12345678901"),
                                            QStringLiteral("7"), QStringLiteral("09"), from, to);
    // The lines the texts were built from.
    QStringList lines;
    if (number > 0) {
        for (const auto& collection : {engine.colMldgDoneEK(), engine.colMldgDoneVK()})
            for (const auto& line : *collection)
                lines << QString::number(line->RecID());
    }
    if (engine.ChangedElsewhere())
        return QString::number(number) + changed(true);
    return QString::number(number) + QLatin1Char(' ') + lines.join(QLatin1Char(','));
}

QString saveOf(cIntraStat& engine, const QString& key, const std::function<void(cMld&)>& edit)
{
    colMldg& lines = *engine.colMldgOpenEK();
    edit(*lines.Item(key));
    const bool stored = lines.SaveMember(key);
    return QString::number(stored ? 1 : 0) + changed(lines.ChangedElsewhere());
}

QString deleteOf(cIntraStat& engine, const QString& key)
{
    colMldg& lines = *engine.colMldgOpenEK();
    lines.Remove(key);
    return lines.ChangedElsewhere() ? QStringLiteral("0 changed") : QStringLiteral("1");
}

QString run(std::shared_ptr<cIntraStat>& engine, const QStringList& command)
{
    const QString& verb = command.value(0);
    const QDate from = QDate::fromString(command.value(1), Qt::ISODate);
    const QDate to = QDate::fromString(command.value(2), Qt::ISODate);
    if (verb == QLatin1String("init")) {
        engine = std::make_shared<cIntraStat>();
        Global::gIntraStat = engine;
        engine->Init();
        return QStringLiteral("ok");
    }
    if (!engine)
        return QStringLiteral("no engine");
    if (verb == QLatin1String("export"))
        return exportOf(*engine, -1, from, to);
    if (verb == QLatin1String("reexport"))
        return exportOf(*engine, command.value(1).toInt());
    if (verb == QLatin1String("undo")) {
        const bool undone = engine->UndoMeldung(command.value(1).toInt());
        return QString::number(undone ? 1 : 0) + changed(engine->ChangedElsewhere());
    }
    if (verb == QLatin1String("exports")) {
        QStringList numbers;
        for (const auto& exported : *engine->Exported())
            numbers << QString::number(exported->ExportID());
        return numbers.join(QLatin1Char(','));
    }
    if (verb == QLatin1String("import")) {
        qint32 problems = 0;
        return QString::number(engine->ImportDS4Mldg(from, to, problems, 11, 12, 3, 3, QStringLiteral("10000"),
                                                     QStringLiteral("10000"), QStringLiteral("09")));
    }
    if (verb == QLatin1String("save"))
        return saveOf(*engine, command.value(1), [](cMld& line) { line.setWeight(line.Weight() + 1); });
    if (verb == QLatin1String("invoice")) {
        const qint32 value = command.value(2).toInt();
        return saveOf(*engine, command.value(1), [value](cMld& line) { line.setInvoice(value); });
    }
    if (verb == QLatin1String("delete"))
        return deleteOf(*engine, command.value(1));
    if (verb == QLatin1String("open")) {
        QStringList keys;
        for (const auto& collection : {engine->colMldgOpenEK(), engine->colMldgOpenVK()})
            for (const auto& line : *collection)
                keys << line->Key;
        return keys.join(QLatin1Char(','));
    }
    if (verb == QLatin1String("refresh")) {
        engine->Refresh(false);
        return QStringLiteral("ok");
    }
    return QStringLiteral("unknown command");
}
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: workstation DATABASE USER\n", stderr);
        return 2;
    }
    FakeErrorDisplay errors;
    ScriptedMessageBox messages;
    ScriptedCursor cursor;
    try {
        HostDatabase db(QString::fromLocal8Bit(argv[1]));
        Global::objDatabase = &db;
        Global::objTools = std::make_shared<ToolsLibrary>();
        Global::objHostError = &errors;
        Global::lngCompanyID = 1;
        Global::strUserName = QString::fromLocal8Bit(argv[2]);
        Global::ui.messageBox = &messages;
        Global::ui.cursor = &cursor;
        // No mapping rows: every imported line lacks its commodity number, without an error.
        Global::gMappingTable = {tMappingRow{}};

        std::shared_ptr<cIntraStat> engine;
        QTextStream in(stdin);
        QTextStream out(stdout);
        QString command;
        while (in.readLineInto(&command)) {
            errors.reports.clear();
            messages.shown.clear();
            QString result;
            try {
                result = run(engine, command.split(QLatin1Char(' '), Qt::SkipEmptyParts));
            } catch (const ComponentError& e) {
                result = QStringLiteral("raised ") + e.description();
            }
            QStringList shown;
            for (const auto& box : messages.shown)
                shown << box.text.simplified();
            out << result << '\t' << errors.reports.size() << '\t' << shown.join(QLatin1Char('|')) << Qt::endl;
        }
        Global::reset();
    } catch (const ComponentError& e) {
        std::fprintf(stderr, "workstation: %s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
