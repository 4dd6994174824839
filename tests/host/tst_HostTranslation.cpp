#include "DemoDatabase.h"
#include "HalvoraHost.h"
#include "WidgetFileDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <memory>

// Qt's own texts follow the host's language: the component's save dialog, its
// question before replacing a file and the boxes' context menu.
class TestHostTranslation : public QObject {
    Q_OBJECT
private:
    struct Seen {
        QStringList dialogButtons;
        QStringList dialogLabels;
        QString size;
        QString date;
        QStringList cutColumns;
        QString question;
        QStringList questionButtons;
    };

    // The existing file's row in the dialog's list, as it reads, and the columns too narrow for what they
    // show or beyond the list's width.
    static void readFileList(QFileDialog& dialog, Seen& seen)
    {
        auto* list = dialog.findChild<QTreeView*>();
        const auto row = [list] {
            const QModelIndexList found = list->model()->match(list->model()->index(0, 0, list->rootIndex()),
                                                               Qt::DisplayRole, QStringLiteral("EIN01.ASC"));
            return found.isEmpty() ? QModelIndex() : found.first();
        };
        if (!QTest::qWaitFor([&] { return row().isValid(); }))
            return;
        QTest::qWait(100);
        seen.size = row().siblingAtColumn(1).data().toString();
        seen.date = row().siblingAtColumn(3).data().toString();
        if (!QTest::qWaitFor([list] { return list->header()->length() <= list->viewport()->width(); }))
            seen.cutColumns << QStringLiteral("(the list scrolls)");
        for (int column = 1; column < 4; ++column) {
            const int needed = qMax(list->header()->sectionSizeHint(column), static_cast<QAbstractItemView*>(list)->sizeHintForColumn(column));
            if (list->header()->sectionSize(column) < needed)
                seen.cutColumns << list->model()->headerData(column, Qt::Horizontal).toString();
        }
    }

    QTemporaryDir m_dir;

    std::unique_ptr<HalvoraHost> startHost(const QString& language)
    {
        const QString db = m_dir.filePath(QStringLiteral("halvora.db"));
        DemoDatabase::ensure(db);
        HostConfiguration config;
        QString error;
        if (!config.parse({QStringLiteral("halvora_host"), QStringLiteral("--db"), db, QStringLiteral("--language"),
                           language},
                          m_dir.path(), error))
            qFatal("%s", qPrintable(error));
        return std::make_unique<HalvoraHost>(config);
    }

    static QStringList texts(const QList<QAbstractButton*>& buttons)
    {
        QStringList result;
        for (const QAbstractButton* button : buttons)
            result << button->text();
        result.sort();
        return result;
    }

    // Saves onto an existing file: reads the dialog, confirms it, reads the question and answers Yes.
    static void answerDialogs(Seen& seen)
    {
        QTimer::singleShot(50, [&seen] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen.dialogButtons = texts(dialog->findChild<QDialogButtonBox*>()->buttons());
            readFileList(*dialog, seen);
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    seen.dialogLabels << label->text();
            QTimer::singleShot(50, [&seen] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                seen.question = box->text();
                seen.questionButtons = texts(box->buttons());
                box->button(QMessageBox::Yes)->click();
            });
            static_cast<QDialog*>(dialog)->accept();
        });
    }

    // What of the file list is out of sight: the name column narrower than the widest name it shows, or the
    // columns after it beyond the list's width.
    static QString outOfSight(QFileDialog& dialog, const QString& name)
    {
        auto* list = dialog.findChild<QTreeView*>();
        const auto row = [list, &name] {
            const QModelIndexList found =
                list->model()->match(list->model()->index(0, 0, list->rootIndex()), Qt::DisplayRole, name);
            return found.isEmpty() ? QModelIndex() : found.first();
        };
        if (!QTest::qWaitFor([&] { return row().isValid(); }))
            return QStringLiteral("no row");
        QTest::qWait(100);
        if (list->header()->length() > list->viewport()->width())
            return QStringLiteral("the list scrolls");
        if (list->header()->sectionSize(0) < static_cast<QAbstractItemView*>(list)->sizeHintForColumn(0))
            return QStringLiteral("the name is cut");
        return {};
    }

private slots:
    void initTestCase()
    {
        // Qt's file dialog keeps its column widths in the user's settings: here in the test's own.
        QStandardPaths::setTestModeEnabled(true);
    }

    // A file dialog opened after one on a folder of short names, whose column widths Qt keeps, still shows a
    // longer name whole; a name wider than the screen leaves the other columns in sight.
    void longerNameAfterShorterOnesIsWhole()
    {
        const auto host = startHost(QStringLiteral("1031"));
        const QList<QPair<QString, QString>> files = {
            {QStringLiteral("kurz"), QStringLiteral("A.ASC")},
            {QStringLiteral("lang"), QStringLiteral("Warennummern-Liste-Dezember-2026.txt")},
            {QStringLiteral("kurz"), QStringLiteral("A.ASC")},
            {QStringLiteral("sehrlang"), QStringLiteral("Warennummern").repeated(12) + QStringLiteral(".txt")}};
        const QString wider = files.constLast().second;
        QStringList cut;
        for (const auto& [folder, name] : files) {
            QVERIFY(QDir(m_dir.path()).mkpath(folder));
            QFile file(m_dir.filePath(folder + QLatin1Char('/') + name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            QTimer::singleShot(50, [&cut, &wider, name = name] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                const QString seen = outOfSight(*dialog, name);
                if (!seen.isEmpty() && !(name == wider && seen == QStringLiteral("the name is cut")))
                    cut << name + QStringLiteral(": ") + seen;
                dialog->reject();
            });
            FileDialogRequest request;
            request.title = QStringLiteral("Datei auswählen:");
            request.initialFolder = m_dir.filePath(folder);
            QVERIFY(WidgetFileDialog().show(request).cancelled);
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('|'))));
    }

    void qtTextsFollowTheHostLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("dialogButtons");
        QTest::addColumn<QString>("lookIn");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("questionButtons");
        QTest::addColumn<QString>("selectAll");
        QTest::newRow("German") << "1031" << QStringList{"Abbrechen", "S&peichern"} << "Suchen in:"
                                << "Die Datei EIN01.ASC existiert bereits.\nSoll sie überschrieben werden?"
                                << QStringList{"&Ja", "&Nein"} << "Alles auswählen";
        QTest::newRow("English") << "1033" << QStringList{"&Save", "Cancel"} << "Look in:"
                                 << "EIN01.ASC already exists.\nDo you want to replace it?"
                                 << QStringList{"&No", "&Yes"} << "Select All";
    }

    void qtTextsFollowTheHostLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, dialogButtons);
        QFETCH(QString, lookIn);
        QFETCH(QString, question);
        QFETCH(QStringList, questionButtons);
        QFETCH(QString, selectAll);

        QLocale::setDefault(QLocale::c());
        const auto host = startHost(language);
        QCOMPARE(host->translation().isLoaded(), language == QStringLiteral("1031"));
        // The locale of the process follows the host's language.
        QCOMPARE(QLocale().language() == QLocale::German, language == QStringLiteral("1031"));
        QFile existing(m_dir.filePath(QStringLiteral("EIN01.ASC")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write(QByteArray(123456, 'x'));
        existing.close();
        const QDateTime written = QFileInfo(existing).lastModified();

        Seen seen;
        answerDialogs(seen);
        FileDialogRequest request;
        request.save = true;
        request.title = QStringLiteral("Meldung (Einfuhr) speichern unter:");
        request.fileName = QStringLiteral("EIN01.ASC");
        request.initialFolder = m_dir.path();
        const FileDialogAnswer answer = WidgetFileDialog().show(request);

        QVERIFY(!answer.cancelled);
        QCOMPARE(seen.dialogButtons, dialogButtons);
        QVERIFY2(seen.dialogLabels.contains(lookIn), qPrintable(seen.dialogLabels.join('|')));
        // Sizes and dates in the process's locale ("120,56 KiB", "29.12.26 14:05" in German), each column wide
        // enough for its caption and texts.
        QCOMPARE(seen.size, QLocale().formattedDataSize(123456));
        QCOMPARE(seen.date, QLocale().toString(written, QLocale::ShortFormat));
        QCOMPARE(seen.cutColumns, QStringList());
        QCOMPARE(seen.question, question);
        QCOMPARE(seen.questionButtons, questionButtons);

        QLineEdit box;
        const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        QStringList entries;
        for (const QAction* action : menu->actions())
            entries << action->text().section(QLatin1Char('\t'), 0, 0);
        QVERIFY2(entries.contains(selectAll), qPrintable(entries.join('|')));
    }
};

QTEST_MAIN(TestHostTranslation)
#include "tst_HostTranslation.moc"
