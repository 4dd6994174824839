/*
 * Runs a modal dialog that asks for a number range, a list file and what to delete first, and
 * hands the answer back through the dialog exchange values in Global. The constructor builds the
 * controls, arranges them and then presets them, in that order, because the later steps use the
 * widgets made by the first. While the dialog is open, a change of the path box decides whether
 * the import button can be pressed, and keys typed in the range boxes pass a digit filter. The
 * import button alone writes an answer; cancelling leaves the result 0 that was set on loading.
 */
#include "Intrastat_SelectSovaRange.h"

#include "ActiveControl.h"
#include "ComponentError.h"
#include "ControlArray.h"
#include "DigitText.h"
#include "ErrorTrap.h"
#include "Global.h"
#include "IFileDialog.h"
#include "Required.h"
#include "TabControl.h"
#include "TextBox.h"
#include "WindowKeys.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString kModule = QStringLiteral("Intrastat_SelectSovaRange");
constexpr int kPathBox = 2;
// Limit given to the digit filter: with 8 digits in a range box and nothing selected, a ninth is
// refused.
constexpr int kRangeDigits = 8;
// Ctrl+A selects the whole number, so that a digit typed next replaces it.
constexpr int kCtrlA = 1;
constexpr int kImportButton = 0;
constexpr int kCancelButton = 1;
constexpr int kChooseButton = 2;
// The chosen file must exist.
constexpr int kFileMustExist = 4096;

// Entry i becomes Label1(i) and belongs to box i, so the order must follow the box indexes.
const std::array<const char*, Intrastat_SelectSovaRange::BoxCount> kLabels = {
    "Bereichsauswahl der Sova-Warennummern", "bis", "Datei für den Import:"};
// The order must match kImportButton, kCancelButton and kChooseButton, since the position is the
// index that cmdButtons_Click receives.
const std::array<const char*, Intrastat_SelectSovaRange::ButtonCount> kButtons = {"&Einlesen", "&Abbruch", "..."};
}

Intrastat_SelectSovaRange::Intrastat_SelectSovaRange(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Angaben für den Import einer Sova-Textdatei"));
    setModal(true);
    createControls();
    layOut();
    // Must follow createControls: setting the texts fires Text1_Change, which reads the path box
    // and switches the import button.
    Form_Load();
    // The user types the range at once, not into the tab bar; a preset start is typed over.
    m_boxes[0]->setFocus();
    m_boxes[0]->selectAll();
}

TextBox* Intrastat_SelectSovaRange::Text1(int Index) const
{
    return ControlArray::member(m_boxes, Index);
}

QLabel* Intrastat_SelectSovaRange::Label1(int Index) const
{
    return ControlArray::member(m_labels, Index);
}

QPushButton* Intrastat_SelectSovaRange::cmdButtons(int Index) const
{
    return ControlArray::member(m_buttons, Index);
}

void Intrastat_SelectSovaRange::createControls()
{
    m_SSTab1 = new TabControl(this);
    m_Frame1 = new QFrame(m_SSTab1);
    m_SSTab1->addTab(m_Frame1, QStringLiteral("Allgemein"));
    for (int index = 0; index < BoxCount; ++index) {
        m_labels[index] = new QLabel(QString::fromUtf8(kLabels[index]), m_Frame1);
        ActiveControl::setName(m_labels[index], QStringLiteral("Label1"), index);
        auto* box = new TextBox(m_Frame1);
        box->setClipboard(Global::ui.clipboard);
        ActiveControl::setName(box, QStringLiteral("Text1"), index);
        // The index is captured by value, so each box reports its own number to the shared
        // handler.
        connect(box, &QLineEdit::textChanged, this, [this, index] { Text1_Change(index); });
        connect(box, &TextBox::KeyPress, this, [this, index](int& keyAscii) { Text1_KeyPress(index, keyAscii); });
        m_boxes[index] = box;
    }
    m_Frame2 = new QGroupBox(QStringLiteral("Vorhandene Warennummern löschen"), m_Frame1);
    // Both options have the same parent, which makes Qt treat them as one exclusive pair: checking
    // one unchecks the other.
    m_Option1 = new QRadioButton(QStringLiteral("Alle"), m_Frame2);
    m_Option2 = new QRadioButton(QStringLiteral("Nur im ausgewählten Bereich"), m_Frame2);
    for (int index = 0; index < ButtonCount; ++index) {
        // The "..." button is a child of the tab page because it stands beside the path box; the
        // other two belong to the dialog itself and stay visible next to the tabs.
        auto* button = new QPushButton(QString::fromUtf8(kButtons[index]),
                                       index == kChooseButton ? static_cast<QWidget*>(m_Frame1) : this);
        ActiveControl::setName(button, QStringLiteral("cmdButtons"), index);
        connect(button, &QPushButton::clicked, this, [this, index] { cmdButtons_Click(index); });
        m_buttons[index] = button;
    }
    // Neither button is bound to Return or Escape.
    WindowKeys::install(*this, nullptr, WindowKeys::Escape::Stays);
}

void Intrastat_SelectSovaRange::layOut()
{
    // Nine zeros are measured, one more than the 8 digits that can be typed, so a full number is
    // visible without scrolling.
    const int rangeWidth = m_boxes[0]->fontMetrics().horizontalAdvance(QStringLiteral("000000000")) + 16;
    m_boxes[0]->setFixedWidth(rangeWidth);
    m_boxes[1]->setFixedWidth(rangeWidth);
    m_boxes[kPathBox]->setMinimumWidth(320);
    m_buttons[kChooseButton]->setFixedWidth(m_buttons[kChooseButton]->fontMetrics().horizontalAdvance(
                                                QStringLiteral("...")) + 16);

    auto* options = new QVBoxLayout(m_Frame2);
    options->addWidget(m_Option1);
    options->addWidget(m_Option2);

    auto* frame = new QVBoxLayout(m_Frame1);
    frame->addWidget(m_labels[0]);
    auto* range = new QHBoxLayout;
    range->addWidget(m_boxes[0]);
    range->addWidget(m_labels[1]);
    range->addWidget(m_boxes[1]);
    range->addStretch();
    frame->addLayout(range);
    frame->addWidget(m_Frame2);
    frame->addWidget(m_labels[kPathBox]);
    auto* path = new QHBoxLayout;
    path->addWidget(m_boxes[kPathBox], 1);
    path->addWidget(m_buttons[kChooseButton]);
    frame->addLayout(path);
    frame->addStretch();

    auto* commands = new QVBoxLayout;
    commands->addWidget(m_buttons[kImportButton]);
    commands->addWidget(m_buttons[kCancelButton]);
    commands->addStretch();

    auto* dialog = new QHBoxLayout(this);
    dialog->addWidget(m_SSTab1, 1);
    dialog->addLayout(commands);
}

void Intrastat_SelectSovaRange::Form_Load()
{
    ErrorTrap trap(kModule, QStringLiteral("Form_Load"));
    trap.run([&] {
        m_boxes[0]->setText(Global::gDlgValue1);
        m_boxes[1]->setText(Global::gDlgValue2);
        m_boxes[kPathBox]->setText(Global::gDlgFileName);
        // Called explicitly because setText with an unchanged text emits no signal: an empty
        // gDlgFileName would otherwise leave the button enabled, as Qt creates it.
        setImportButtonState();
        m_Option2->setChecked(true);
        // Stays 0 unless the import button is pressed, so a caller that finds 0 has no answer to
        // act on.
        Global::gDlgResult = 0;
    });
}

void Intrastat_SelectSovaRange::Text1_Change(int Index)
{
    ErrorTrap trap(kModule, QStringLiteral("Text1_Change"));
    trap.run([&] {
        if (Index == kPathBox)
            setImportButtonState();
    });
}

// "&Einlesen" only for a path that names an existing file (not a folder).
void Intrastat_SelectSovaRange::setImportButtonState()
{
    const QString path = m_boxes[kPathBox]->text();
    // Trimming serves the blank test only; the file is looked up under the path exactly as it
    // stands in the box.
    m_buttons[kImportButton]->setEnabled(!path.trimmed().isEmpty() && QFileInfo(path).isFile());
}

void Intrastat_SelectSovaRange::Text1_KeyPress(int Index, int& KeyAscii)
{
    ErrorTrap trap(kModule, QStringLiteral("Text1_KeyPress"));
    trap.run([&] {
        // The path takes any character. Ctrl+A arrives as code 1, neither a digit nor Backspace,
        // and the filter below would swallow it.
        if (Index == kPathBox || KeyAscii == kCtrlA)
            return;
        const TextBox& box = *Text1(Index);
        // The selection is subtracted because typing replaces it: 8 digits with 3 selected count
        // as 5, so a digit passes, while 8 with none selected let only Backspace through.
        DigitText::allowDigitsBelow(kRangeDigits, box.text().size() - box.SelLength(), KeyAscii);
    });
}

void Intrastat_SelectSovaRange::cmdButtons_Click(int Index)
{
    ErrorTrap trap(kModule, QStringLiteral("cmdButtons_Click"));
    trap.run([&] {
        switch (Index) {
        case kImportButton:
            // The exchange values are filled before accept() ends the dialog, so they are complete
            // when the caller goes on. Cancelling skips this block and leaves range, path and
            // delete choice as they were.
            Global::gDlgValue1 = m_boxes[0]->text();
            Global::gDlgValue2 = m_boxes[1]->text();
            Global::gDlgFileName = m_boxes[kPathBox]->text();
            Global::gDlgDeleteAll = m_Option1->isChecked();
            Global::gDlgResult = 1;
            accept();
            break;
        case kCancelButton:
            reject();
            break;
        case kChooseButton:
            chooseFile();
            break;
        default:
            break;
        }
    });
}

void Intrastat_SelectSovaRange::chooseFile()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Datei für den Infrastat-Import auswählen");
    request.flags = kFileMustExist;
    // The enabled import button doubles as the test that the path names an existing file;
    // otherwise the file dialog opens without a preset.
    if (m_buttons[kImportButton]->isEnabled()) {
        const QString path = m_boxes[kPathBox]->text();
        // Splits at the last slash of either kind: "C:\Daten\sova.txt" has it at position 8,
        // giving the name "sova.txt" and the folder "C:\Daten". Without a slash the result is -1,
        // so the whole text is the name and the folder stays empty.
        const qsizetype separator = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
        request.fileName = path.mid(separator + 1);
        request.initialFolder = separator < 0 ? QString() : path.left(separator);
    }
    const FileDialogAnswer answer = Required::object(Global::ui.fileDialog).show(request);
    // A cancelled choice changes nothing and is no error.
    if (answer.cancelled)
        return;
    // Setting a different text fires Text1_Change, which brings the import button up to date.
    m_boxes[kPathBox]->setText(answer.fileName);
}
