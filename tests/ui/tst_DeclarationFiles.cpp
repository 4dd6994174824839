/*
 * Checks how the texts of a declaration are saved: which save dialogs come up, what bytes reach
 * the disk and which folder is remembered in the registry. Each test creates its own
 * TestEnvironment, queues replies for the save dialogs and then calls DeclarationFiles::save()
 * with the two texts and the two material numbers, arrivals first. The replies must be queued
 * before the call, as save() works through its dialogs in one go. The folder is remembered only
 * when the whole sequence succeeds, and an error in writing is passed on to the caller.
 */
#include "ComponentError.h"
#include "DeclarationFiles.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {
const QString kPathKey = QStringLiteral("Software\\ZUB\\Vemo\\Intrastat|PathMldg");
// The titles tell the two dialogs apart, so a list of them shows both which came up and in what
// order.
const QString kArrivalsTitle = QStringLiteral("Meldung (Einfuhr) speichern unter:");
const QString kDispatchesTitle = QStringLiteral("Meldung (Ausfuhr) speichern unter:");
// Two records, one of them with a character beyond ASCII.
const QString kArrivals = QStringLiteral("11 record one\r\n11 record Ä two");
// Neither text ends with a line break; the one at the end of each file is added while saving.
const QString kDispatches = QStringLiteral("22 record");

// Reads without the Text flag, so the line breaks are compared as they are on the disk.
QByteArray bytesOf(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}

class TestDeclarationFiles : public QObject {
    Q_OBJECT
private slots:
    void sequence_data();
    void sequence();
    void filesAreSingleByteWithOneLineBreak();
    void rememberedFolderOffered_data();
    void rememberedFolderOffered();
    void failedWriteEndsTheSequence();
};

// Which texts there are, how the dialogs are answered ("a" arrivals folder,
// "d" dispatches folder, "-" cancel), which dialogs come up, which files are
// written and which folder is remembered.
void TestDeclarationFiles::sequence_data()
{
    // The last three columns are results. An empty remembered means that no folder may be stored.
    QTest::addColumn<bool>("arrivals");
    QTest::addColumn<bool>("dispatches");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QString>("remembered");

    // Both folders are used, and d is remembered because its file is saved last.
    QTest::newRow("both saved") << true << true << "ad" << QStringList{kArrivalsTitle, kDispatchesTitle}
                                << QStringList{"a/EIN.ASC", "d/VER.ASC"} << "d";
    QTest::newRow("arrivals only") << true << false << "a" << QStringList{kArrivalsTitle}
                                   << QStringList{"a/EIN.ASC"} << "a";
    QTest::newRow("dispatches only") << false << true << "d" << QStringList{kDispatchesTitle}
                                     << QStringList{"d/VER.ASC"} << "d";
    // A cancel at the first dialog ends the sequence: the dialog for the dispatches does not come
    // up, although their text is there.
    QTest::newRow("arrivals cancelled") << true << true << "-" << QStringList{kArrivalsTitle} << QStringList{}
                                        << "";
    // The arrivals file is already written and stays, but folder a is not remembered because the
    // sequence was not completed.
    QTest::newRow("dispatches cancelled") << true << true << "a-" << QStringList{kArrivalsTitle, kDispatchesTitle}
                                          << QStringList{"a/EIN.ASC"} << "";
    // Without texts nothing is asked, so no reply is queued either.
    QTest::newRow("no texts") << false << false << "" << QStringList{} << QStringList{} << "";
}

void TestDeclarationFiles::sequence()
{
    QFETCH(bool, arrivals);
    QFETCH(bool, dispatches);
    QFETCH(QString, answers);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, written);
    QFETCH(QString, remembered);
    TestEnvironment env;
    // The folders are made here because save() writes into existing ones only.
    QDir().mkpath(env.path(QStringLiteral("a")));
    QDir().mkpath(env.path(QStringLiteral("d")));
    // Each character queues one reply. For "a-" the first dialog gets a/EIN.ASC and the second is
    // cancelled.
    for (const QChar answer : answers) {
        if (answer == QLatin1Char('a'))
            env.fileDialog.chooseNext(env.path(QStringLiteral("a/EIN.ASC")));
        else if (answer == QLatin1Char('d'))
            env.fileDialog.chooseNext(env.path(QStringLiteral("d/VER.ASC")));
        else
            env.fileDialog.cancelNext();
    }

    // A null QString marks a direction without a declaration, for which no dialog is shown.
    DeclarationFiles::save({arrivals ? kArrivals : QString(), dispatches ? kDispatches : QString()},
                           {QStringLiteral("EIN"), QStringLiteral("VER")});

    QStringList shownTitles;
    for (const auto& request : env.fileDialog.requests)
        shownTitles << request.title;
    QCOMPARE(shownTitles, titles);
    QStringList files;
    // Lists what is really on the disk, folder a before d, so a surplus file fails the comparison
    // as much as a missing one.
    for (const QString& folder : {QStringLiteral("a"), QStringLiteral("d")}) {
        for (const QString& name : QDir(env.path(folder)).entryList(QDir::Files))
            files << folder + QLatin1Char('/') + name;
    }
    QCOMPARE(files, written);
    // value() gives an empty string for a key that was not stored, which matches the rows that
    // expect no folder.
    QCOMPARE(env.registry->values.value(kPathKey),
             remembered.isEmpty() ? QString() : QDir::toNativeSeparators(env.path(remembered)));
}

void TestDeclarationFiles::filesAreSingleByteWithOneLineBreak()
{
    TestEnvironment env;
    const QString arrivalsFile = env.path(QStringLiteral("12345.ASC"));
    QFile old(arrivalsFile);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // The old file has 1000 bytes and the new content just 32. Anything left over would show that
    // the file was overwritten without being cut to length.
    old.write(QByteArray(1000, 'x'));
    old.close();
    env.fileDialog.chooseNext(arrivalsFile);
    env.fileDialog.chooseNext(env.path(QStringLiteral("VER.ASC")));

    DeclarationFiles::save({kArrivals, kDispatches}, {QStringLiteral("12345"), QString()});

    // The character beyond ASCII takes one byte, C4, where UTF-8 would need two. The break between
    // the records stays as it was, and exactly one is added at the end.
    QCOMPARE(bytesOf(arrivalsFile), QByteArray("11 record one\r\n11 record \xC4 two\r\n"));
    QCOMPARE(bytesOf(env.path(QStringLiteral("VER.ASC"))), QByteArray("22 record\r\n"));
    QCOMPARE(env.fileDialog.requests.size(), 2);
    const auto& request = env.fileDialog.requests[0];
    QVERIFY(request.save);
    QCOMPARE(request.fileName, QStringLiteral("12345.ASC"));
    QCOMPARE(request.defaultExtension, QStringLiteral("ASC"));
    QCOMPARE(request.flags, 2050);
    // Without a material number the file is offered as ".ASC".
    QCOMPARE(env.fileDialog.requests[1].fileName, QStringLiteral(".ASC"));
}

void TestDeclarationFiles::rememberedFolderOffered_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("offered");
    // Only the folder saved is created below, so gone is a path that is remembered but does not
    // exist.
    QTest::newRow("existing folder") << "saved" << true;
    QTest::newRow("folder gone") << "gone" << false;
    QTest::newRow("none remembered") << "" << false;
}

void TestDeclarationFiles::rememberedFolderOffered()
{
    QFETCH(QString, folder);
    QFETCH(bool, offered);
    TestEnvironment env;
    QDir().mkpath(env.path(QStringLiteral("saved")));
    const QString remembered = folder.isEmpty() ? QString() : env.path(folder);
    env.registry->values.insert(kPathKey, remembered);
    // Cancelling the first dialog is enough, since its request already holds the offered folder.
    // Nothing is written.
    env.fileDialog.cancelNext();

    DeclarationFiles::save({kArrivals, kDispatches}, {QStringLiteral("EIN"), QStringLiteral("VER")});

    QCOMPARE(env.fileDialog.requests.size(), 1);
    // A folder that is gone is not passed to the dialog, which then opens without a given folder.
    QCOMPARE(env.fileDialog.requests[0].initialFolder, offered ? remembered : QString());
    // After a cancel the stored value is unchanged, even where it names a folder that no longer
    // exists.
    QCOMPARE(env.registry->values.value(kPathKey), remembered);
}

// The file written before stays; the one that failed is not there, and no folder is remembered.
void TestDeclarationFiles::failedWriteEndsTheSequence()
{
    TestEnvironment env;
    env.fileDialog.chooseNext(env.path(QStringLiteral("EIN.ASC")));
    // The first write succeeds and the second fails, because the folder missing is not there and
    // is not created.
    env.fileDialog.chooseNext(env.path(QStringLiteral("missing/VER.ASC")));
    try {
        DeclarationFiles::save({kArrivals, kDispatches}, {QStringLiteral("EIN"), QStringLiteral("VER")});
        // Reached only when save() returns normally. Without this line the test would pass the try
        // block unnoticed if no error came.
        QFAIL("no error raised");
    } catch (const ComponentError& error) {
        QCOMPARE(error.number(), 75);
    }
    QVERIFY(QFile::exists(env.path(QStringLiteral("EIN.ASC"))));
    QVERIFY(!QFile::exists(env.path(QStringLiteral("missing/VER.ASC"))));
    // The key must be absent, not just empty: the folder of the arrivals file that was written may
    // not be stored either.
    QVERIFY(!env.registry->values.contains(kPathKey));
}

QTEST_MAIN(TestDeclarationFiles)
#include "tst_DeclarationFiles.moc"
