#include "Global.h"
#include "Intrastat_SelectSovaRange.h"
#include "TabControl.h"
#include "TestEnvironment.h"
#include "TextBox.h"
#include "UiFixtures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {
// The control character that a key press handler receives for Ctrl+V; V is the 22nd letter of the
// alphabet.
constexpr int kCtrlV = 22;

// Creates an empty file in the test folder and returns its path. The content does not matter here,
// as the tests need only a file that exists. `qFatal` is used because `QVERIFY` contains a plain
// `return` and does not compile in a function that returns a value.
QString existingFile(TestEnvironment& env)
{
    const QString path = env.path(QStringLiteral("sova.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the file");
    return path;
}

QPushButton& importButton(Intrastat_SelectSovaRange& dialog)
{
    return *dialog.cmdButtons(0);
}
}

class TestSelectSovaRange : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheExchangeValues();
    void importButtonNeedsAnExistingFile_data();
    void importButtonNeedsAnExistingFile();
    void rangeBoxesTakeEightDigits_data();
    void rangeBoxesTakeEightDigits();
    void typingIntoTheBoxes();
    void typingStartsInTheFirstBox();
    void confirmReturnsTheValuesAsTyped_data();
    void confirmReturnsTheValuesAsTyped();
    void cancelReturnsNothing_data();
    void cancelReturnsNothing();
    void enterAndEscapeStandForNoButton();
    void chooseFileStartsAtTheGivenFile();
    void chooseFileWithoutAFile();
    void cancelledChoiceChangesNothing();
};

void TestSelectSovaRange::opensWithTheExchangeValues()
{
    TestEnvironment env;
    // The exchange values must be set before construction, since the constructor copies them into
    // the boxes.
    Global::gDlgValue1 = QStringLiteral("87032110");
    Global::gDlgValue2 = QStringLiteral("87032190");
    Global::gDlgFileName = existingFile(env);
    Global::gDlgResult = 1;
    Intrastat_SelectSovaRange dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Angaben für den Import einer Sova-Textdatei"));
    QCOMPARE(dialog.SSTab1()->count(), 1);
    QCOMPARE(dialog.SSTab1()->tabText(0), QStringLiteral("Allgemein"));
    QCOMPARE(dialog.Label1(0)->text(), QStringLiteral("Bereichsauswahl der Sova-Warennummern"));
    QCOMPARE(dialog.Label1(1)->text(), QStringLiteral("bis"));
    QCOMPARE(dialog.Label1(2)->text(), QStringLiteral("Datei für den Import:"));
    QCOMPARE(dialog.Frame2()->title(), QStringLiteral("Vorhandene Warennummern löschen"));
    QCOMPARE(dialog.Option1()->text(), QStringLiteral("Alle"));
    QCOMPARE(dialog.Option2()->text(), QStringLiteral("Nur im ausgewählten Bereich"));
    QCOMPARE(dialog.cmdButtons(0)->text(), QStringLiteral("&Einlesen"));
    QCOMPARE(dialog.cmdButtons(1)->text(), QStringLiteral("&Abbruch"));
    QCOMPARE(dialog.cmdButtons(2)->text(), QStringLiteral("..."));
    QCOMPARE(dialog.Text1(0)->text(), QStringLiteral("87032110"));
    QCOMPARE(dialog.Text1(1)->text(), QStringLiteral("87032190"));
    QCOMPARE(dialog.Text1(2)->text(), Global::gDlgFileName);
    QVERIFY(importButton(dialog).isEnabled());
    // Deleting only within the selected range is preselected, so the wider choice has to be made
    // on purpose.
    QVERIFY(dialog.Option2()->isChecked());
    QCOMPARE(Global::gDlgResult, qint16(0));
    // The dialog is modal even before it is shown.
    QVERIFY(dialog.isModal());
}

void TestSelectSovaRange::importButtonNeedsAnExistingFile_data()
{
    // Either one of the three words resolved in the test, or the literal text for the box, as in
    // the last two rows.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("existing file") << "file" << true;
    // An existing folder is not enough; the path must lead to a file.
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("missing file") << "missing" << false;
    QTest::newRow("nothing") << "" << false;
    QTest::newRow("blanks") << "   " << false;
}

void TestSelectSovaRange::importButtonNeedsAnExistingFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, enabled);
    TestEnvironment env;
    const QString file = existingFile(env);
    Intrastat_SelectSovaRange dialog;
    // The button is first enabled by a valid path. Otherwise a disabled button in the refused rows
    // could simply be its initial state.
    dialog.Text1(2)->setText(file);
    QString path = kind;
    if (kind == QLatin1String("file"))
        path = file;
    else if (kind == QLatin1String("folder"))
        path = QFileInfo(file).absolutePath();
    else if (kind == QLatin1String("missing"))
        path = env.path(QStringLiteral("fehlt.txt"));
    dialog.Text1(2)->setText(path);
    QCOMPARE(importButton(dialog).isEnabled(), enabled);
    // Range boxes leave the button alone.
    dialog.Text1(0)->setText(QStringLiteral("1"));
    QCOMPARE(importButton(dialog).isEnabled(), enabled);
}

void TestSelectSovaRange::rangeBoxesTakeEightDigits_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    // Number of characters selected from the start of the box; 0 stands for no selection.
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("passes");
    // Seven digits leave room for one more.
    QTest::newRow("digit") << 0 << "1234567" << 0 << int('8') << true;
    QTest::newRow("ninth digit") << 1 << "12345678" << 0 << int('9') << false;
    // The limit applies to the length after the key press: the digit replaces all eight selected
    // characters and leaves one.
    QTest::newRow("digit over a selection") << 0 << "12345678" << 8 << int('5') << true;
    // 8 is the control character for backspace. It must pass in a full box, or the user could not
    // correct the number.
    QTest::newRow("backspace when full") << 1 << "12345678" << 0 << 8 << true;
    QTest::newRow("letter") << 0 << "" << 0 << int('a') << false;
    QTest::newRow("blank") << 1 << "12" << 0 << int(' ') << false;
    // Pasting is refused even into an empty box, because it would bring in text that was never
    // checked key by key.
    QTest::newRow("Ctrl+V") << 0 << "" << 0 << kCtrlV << false;
    // 1 is the control character for Ctrl+A. Not every control character is swallowed, only those
    // that could insert text.
    QTest::newRow("Ctrl+A selects") << 1 << "12345678" << 0 << 1 << true;
    // The digit rules belong to the range boxes; a path may contain letters and may be pasted.
    QTest::newRow("path box takes any key") << 2 << "" << 0 << int('a') << true;
    QTest::newRow("paste into the path box") << 2 << "" << 0 << kCtrlV << true;
}

void TestSelectSovaRange::rangeBoxesTakeEightDigits()
{
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(int, selected);
    QFETCH(int, key);
    QFETCH(bool, passes);
    TestEnvironment env;
    Intrastat_SelectSovaRange dialog;
    dialog.Text1(box)->setText(text);
    dialog.Text1(box)->setSelection(0, selected);
    // The handler receives the key by reference and sets it to 0 to swallow it, so a copy is
    // passed and the original kept for comparison. Called directly, it needs no visible window.
    int typed = key;
    dialog.Text1_KeyPress(box, typed);
    QCOMPARE(typed, passes ? key : 0);
}

void TestSelectSovaRange::typingIntoTheBoxes()
{
    TestEnvironment env;
    Intrastat_SelectSovaRange dialog;
    QVERIFY(UiFixtures::showActive(dialog));
    TextBox& start = *dialog.Text1(0);
    start.setFocus();
    // The letters and the blank are dropped, leaving nine digits. The first eight fill the box and
    // the final 9 is refused.
    QTest::keyClicks(&start, QStringLiteral("12ab345678 9"));
    QCOMPARE(start.text(), QStringLiteral("12345678"));
    // With everything selected the box counts as having room, so the 5 replaces all eight digits.
    QTest::keyClick(&start, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&start, QStringLiteral("5"));
    QCOMPARE(start.text(), QStringLiteral("5"));
    // None of these ways may slip letters past the key filter. The text is checked once, after the
    // digits pasted below.
    for (const auto way : {UiFixtures::EntryWay::CtrlV, UiFixtures::EntryWay::MiddleClick,
                           UiFixtures::EntryWay::Drop, UiFixtures::EntryWay::InputMethod})
        UiFixtures::enterText(start, env.clipboard, way, QStringLiteral("ABC"));
    // Pasting is blocked as such, whatever the content: even digits that would fit do not go in.
    UiFixtures::enterText(start, env.clipboard, UiFixtures::EntryWay::CtrlV, QStringLiteral("99"));
    QCOMPARE(start.text(), QStringLiteral("5"));
    // Typed by an input method, digits go in as typed ones do.
    UiFixtures::enterText(start, env.clipboard, UiFixtures::EntryWay::InputMethod, QStringLiteral("9a9"));
    QCOMPARE(start.text(), QStringLiteral("599"));
    TextBox& path = *dialog.Text1(2);
    path.setFocus();
    // The doubled backslash is a C++ escape, so a single one is typed. Letters, colon and blank
    // all stay in the path box.
    QTest::keyClicks(&path, QStringLiteral("C:\\x y"));
    QCOMPARE(path.text(), QStringLiteral("C:\\x y"));
    QVERIFY(env.errors.reports.isEmpty());
}

// What the user types first goes over the preset start of the range, not into the tab bar.
void TestSelectSovaRange::typingStartsInTheFirstBox()
{
    TestEnvironment env;
    Global::gDlgValue1 = QStringLiteral("87010000");
    Global::gDlgValue2 = QStringLiteral("87099999");
    Intrastat_SelectSovaRange dialog;
    QVERIFY(UiFixtures::showActive(dialog));
    QCOMPARE(QApplication::focusWidget(), dialog.Text1(0));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8703"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8704"));
    QCOMPARE(dialog.Text1(0)->text(), QStringLiteral("8703"));
    QCOMPARE(dialog.Text1(1)->text(), QStringLiteral("8704"));
    QVERIFY(env.errors.reports.isEmpty());
}

void TestSelectSovaRange::confirmReturnsTheValuesAsTyped_data()
{
    QTest::addColumn<bool>("all");
    QTest::newRow("Alle") << true;
    QTest::newRow("Nur im ausgewählten Bereich") << false;
}

void TestSelectSovaRange::confirmReturnsTheValuesAsTyped()
{
    QFETCH(bool, all);
    TestEnvironment env;
    // Starts at the opposite of the expected value, so the final comparison holds only if
    // confirming really writes the choice.
    Global::gDlgDeleteAll = !all;
    const QString file = existingFile(env);
    Intrastat_SelectSovaRange dialog;
    QVERIFY(UiFixtures::showActive(dialog));
    // A short number with a leading zero must come back unchanged, neither padded to eight digits
    // nor turned into a number.
    dialog.Text1(0)->setText(QStringLiteral("0201"));
    // An open end is allowed: the import button depends on the file alone, and the empty text is
    // returned as it is.
    dialog.Text1(1)->setText(QString());
    dialog.Text1(2)->setText(file);
    (all ? dialog.Option1() : dialog.Option2())->setChecked(true);
    importButton(dialog).click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(Global::gDlgResult, qint16(1));
    QCOMPARE(Global::gDlgValue1, QStringLiteral("0201"));
    QCOMPARE(Global::gDlgValue2, QString());
    QCOMPARE(Global::gDlgFileName, file);
    QCOMPARE(Global::gDlgDeleteAll, all);
}

void TestSelectSovaRange::cancelReturnsNothing_data()
{
    // Closing the window has to have the same effect as the cancel button.
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Abbruch") << false;
    QTest::newRow("close box") << true;
}

void TestSelectSovaRange::cancelReturnsNothing()
{
    QFETCH(bool, closeBox);
    TestEnvironment env;
    Global::gDlgValue1 = QStringLiteral("1");
    Global::gDlgFileName = QStringLiteral("vorher.txt");
    Intrastat_SelectSovaRange dialog;
    QVERIFY(UiFixtures::showActive(dialog));
    dialog.Text1(0)->setText(QStringLiteral("2"));
    // A valid file enables the import button, so it is the way of leaving and not an invalid entry
    // that keeps the globals unchanged.
    dialog.Text1(2)->setText(existingFile(env));
    if (closeBox)
        dialog.close();
    else
        dialog.cmdButtons(1)->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(Global::gDlgResult, qint16(0));
    QCOMPARE(Global::gDlgValue1, QStringLiteral("1"));
    QCOMPARE(Global::gDlgFileName, QStringLiteral("vorher.txt"));
}

void TestSelectSovaRange::enterAndEscapeStandForNoButton()
{
    TestEnvironment env;
    Global::gDlgFileName = existingFile(env);
    Intrastat_SelectSovaRange dialog;
    QVERIFY(UiFixtures::showActive(dialog));
    dialog.Text1(2)->setFocus();
    QTest::keyClick(dialog.Text1(2), Qt::Key_Return);
    QTest::keyClick(dialog.Text1(2), Qt::Key_Escape);
    importButton(dialog).setFocus();
    QTest::keyClick(&importButton(dialog), Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    QCOMPARE(Global::gDlgResult, qint16(0));
    // Return presses the button the user is on, as Space does.
    dialog.cmdButtons(1)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(Global::gDlgResult, qint16(0));
}

void TestSelectSovaRange::chooseFileStartsAtTheGivenFile()
{
    TestEnvironment env;
    const QString file = existingFile(env);
    const QString other = env.path(QStringLiteral("andere.txt"));
    // The chosen file must exist too, or the import button would be disabled after the choice.
    QFile(other).open(QIODevice::WriteOnly);
    Global::gDlgFileName = file;
    Intrastat_SelectSovaRange dialog;
    QVERIFY(UiFixtures::showActive(dialog));
    env.fileDialog.chooseNext(other);
    dialog.cmdButtons(2)->click();
    QCOMPARE(env.fileDialog.requests.size(), 1);
    const FileDialogRequest& request = env.fileDialog.requests[0];
    QCOMPARE(request.title, QStringLiteral("Datei für den Infrastat-Import auswählen"));
    QCOMPARE(request.flags, 4096);
    QVERIFY(!request.save);
    // The path in the box is split for the request: the file name goes in one field and its folder
    // in the other.
    QCOMPARE(request.fileName, QStringLiteral("sova.txt"));
    QCOMPARE(request.initialFolder, QFileInfo(file).path());
    QCOMPARE(dialog.Text1(2)->text(), other);
    QVERIFY(importButton(dialog).isEnabled());
    QVERIFY(dialog.isVisible());
    // Choosing a file fills only the box; the dialog stays open and nothing is confirmed yet.
    QCOMPARE(Global::gDlgResult, qint16(0));
    dialog.close();
}

void TestSelectSovaRange::chooseFileWithoutAFile()
{
    TestEnvironment env;
    // The file is missing, so neither its name nor its folder is offered and the file dialog opens
    // without a starting point.
    Global::gDlgFileName = env.path(QStringLiteral("fehlt.txt"));
    Intrastat_SelectSovaRange dialog;
    QVERIFY(!importButton(dialog).isEnabled());
    const QString chosen = existingFile(env);
    env.fileDialog.chooseNext(chosen);
    // The handler is called directly, which works although the dialog was never shown.
    dialog.cmdButtons_Click(2);
    QCOMPARE(env.fileDialog.requests[0].fileName, QString());
    QCOMPARE(env.fileDialog.requests[0].initialFolder, QString());
    QCOMPARE(dialog.Text1(2)->text(), chosen);
    QVERIFY(importButton(dialog).isEnabled());
}

void TestSelectSovaRange::cancelledChoiceChangesNothing()
{
    TestEnvironment env;
    // The text leads to no file. Cancelling must leave even such an entry alone and raise no
    // message about it.
    Global::gDlgFileName = QStringLiteral("kein Pfad");
    Intrastat_SelectSovaRange dialog;
    env.fileDialog.cancelNext();
    dialog.cmdButtons_Click(2);
    QCOMPARE(env.fileDialog.requests.size(), 1);
    QCOMPARE(dialog.Text1(2)->text(), QStringLiteral("kein Pfad"));
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(env.errors.reports.isEmpty());
}

QTEST_MAIN(TestSelectSovaRange)
#include "tst_SelectSovaRange.moc"
