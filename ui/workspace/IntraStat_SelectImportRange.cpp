/*
 * Asks for a start and an end date in a modal dialog and passes a confirmed period on through the
 * Global dialog values. The constructor builds the controls and then runs Form_Load, which takes
 * the mode out of Global::gDlgResult and resets that value to 0, so the mode must be set before
 * the dialog is constructed. The confirm button goes through CheckEntries, which may exchange the
 * two dates inside the inputs. The click handler therefore reads the inputs again before it
 * publishes the period and accepts. Cancelling leaves the 0 from Form_Load in place.
 */
#include "IntraStat_SelectImportRange.h"

#include "ActiveControl.h"
#include "ControlArray.h"
#include "ErrorTrap.h"
#include "Global.h"
#include "IMessageBox.h"
#include "NullableDateEdit.h"
#include "Required.h"
#include "TabControl.h"
#include "WindowKeys.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kModule = QStringLiteral("IntraStat_SelectImportRange");
const QString kNotPossible = QStringLiteral("Nicht möglich!");
}

IntraStat_SelectImportRange::IntraStat_SelectImportRange(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Datenauswahl zum Import von Datensätzen"));
    setModal(true);
    // Must come first: setFocus and Form_Load use the controls it creates.
    createControls();
    // The user types the period at once, from its start, not into the tab bar.
    m_TDBDate1[0]->setFocus();
    Form_Load();
}

void IntraStat_SelectImportRange::createControls()
{
    m_SSTab1 = new TabControl(this);
    auto* page = new QWidget(m_SSTab1);
    m_SSTab1->addTab(page, QStringLiteral("Allgemein"));

    m_Frame1 = new QGroupBox(page);
    m_Label1[0] = new QLabel(QStringLiteral("Zeitraum für den Import von Datensätzen:"), m_Frame1);
    m_Label1[1] = new QLabel(QStringLiteral("bis"), m_Frame1);
    auto* dates = new QGridLayout(m_Frame1);
    dates->addWidget(m_Label1[0], 0, 0, 1, 3);
    // Both inputs share one name and are told apart by the index. They are created here and placed
    // afterwards, so that the word between them can take the middle column.
    for (int index = 0; index < 2; ++index) {
        m_TDBDate1[index] = new NullableDateEdit(m_Frame1);
        ActiveControl::setName(m_TDBDate1[index], QStringLiteral("TDBDate1"), index);
    }
    dates->addWidget(m_TDBDate1[0], 1, 0);
    dates->addWidget(m_Label1[1], 1, 1);
    dates->addWidget(m_TDBDate1[1], 1, 2);

    m_Image1 = new QLabel(page);
    m_Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->addWidget(m_Image1, 0, Qt::AlignTop);
    pageLayout->addWidget(m_Frame1, 1);

    const QStringList captions = {QStringLiteral("&Importieren"), QStringLiteral("&Abbruch")};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int index = 0; index < 2; ++index) {
        m_cmdButtons[index] = new QPushButton(captions[index], this);
        ActiveControl::setName(m_cmdButtons[index], QStringLiteral("cmdButtons"), index);
        // The index is captured by value, because the loop variable is gone by the time a button
        // is clicked.
        connect(m_cmdButtons[index], &QPushButton::clicked, this, [this, index] { cmdButtons_Click(index); });
        buttons->addWidget(m_cmdButtons[index]);
    }
    // Return confirms; Escape cancels as the dialog's close box does.
    WindowKeys::install(*this, m_cmdButtons[0], WindowKeys::Escape::Cancels);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_SSTab1);
    layout->addLayout(buttons);
}

void IntraStat_SelectImportRange::Form_Load()
{
    ErrorTrap trap(kModule, QStringLiteral("Form_Load"));
    trap.run([&] {
        // Read before the reset below, since the same global carries the mode in and the answer
        // out. A mode other than the two named keeps the texts from createControls, and
        // CheckEntries then applies no month rule.
        m_intMode = Global::gDlgResult;
        if (m_intMode == ModeImport) {
            setWindowTitle(QStringLiteral("Import von Datensätzen"));
            m_Label1[0]->setText(QStringLiteral("Zeitraum für den Import von Datensätzen:"));
            m_cmdButtons[0]->setText(QStringLiteral("&Importieren"));
        } else if (m_intMode == ModeDeclaration) {
            setWindowTitle(QStringLiteral("Meldung erstellen"));
            m_Label1[0]->setText(QStringLiteral("Zeitraum für den Export von Datensätzen:"));
            m_cmdButtons[0]->setText(QStringLiteral("&Erstellen"));
        }
        // Every way of closing other than a valid confirmation reports a cancellation.
        Global::gDlgResult = 0;
        // Only the end of the period is preset, to today; the start is left for the user to enter.
        m_TDBDate1[1]->setValue(QDate::currentDate());
    });
}

bool IntraStat_SelectImportRange::CheckEntries()
{
    // Set to true by the last step alone, so each early return from the lambda reports an unusable
    // period.
    bool result = false;
    ErrorTrap trap(kModule, QStringLiteral("CheckEntries"));
    trap.run([&] {
        IMessageBox& messages = Required::object(Global::ui.messageBox);
        // A typed text that is no date is named, not taken for a missing period.
        for (NullableDateEdit* input : m_TDBDate1) {
            if (input->isInvalid()) {
                messages.show(QStringLiteral("„%1“ ist kein gültiges Datum!").arg(input->text().trimmed()),
                              MsgBox::OKOnly + MsgBox::Exclamation, kNotPossible);
                input->setFocus();
                return;
            }
        }
        const QVariant from = m_TDBDate1[0]->Value();
        const QVariant to = m_TDBDate1[1]->Value();
        if (from.isNull() || to.isNull()) {
            messages.show(QStringLiteral("Sie müssen einen Zeitraum angeben!"), MsgBox::OKOnly + MsgBox::Exclamation,
                          kNotPossible);
            return;
        }
        const QDate start = from.toDate();
        const QDate end = to.toDate();
        // The year is compared as well, because January of two different years has the same month
        // number. 1 to 31 January of one year passes, 31 January to 1 February is refused. An
        // import may span several months.
        if (m_intMode == ModeDeclaration && (start.month() != end.month() || start.year() != end.year())) {
            messages.show(QStringLiteral("Die Daten zum Erstellen einer Meldung müssen aus demselben Monat eines "
                                         "Jahres stammen!"),
                          MsgBox::OKOnly + MsgBox::Exclamation, kNotPossible);
            return;
        }
        // Equal dates pass without a question and give a period of one day. The month rule above
        // treats both dates alike, so exchanging them afterwards cannot break it.
        if (start > end) {
            const int answer = messages.show(QStringLiteral("Die Werte für die Zeiteingrenzung werden vertauscht!"),
                                             MsgBox::OKCancel + MsgBox::Information,
                                             QStringLiteral("Zeitraumangabe!"));
            if (answer == MsgBox::Cancel)
                return;
            // The exchange is written into the inputs because cmdButtons_Click reads the period
            // from there: 20 March to 5 March becomes 5 March to 20 March. After Cancel the inputs
            // stay as typed.
            m_TDBDate1[0]->setValue(end);
            m_TDBDate1[1]->setValue(start);
        }
        result = true;
    });
    return result;
}

void IntraStat_SelectImportRange::cmdButtons_Click(qint16 Index)
{
    ErrorTrap trap(kModule, QStringLiteral("cmdButtons_Click"));
    trap.run([&] {
        if (Index == 0) {
            if (!CheckEntries())
                return;
            // Read only after the check, which may have exchanged the dates and has ruled out
            // empty ones.
            const QDate from = m_TDBDate1[0]->Value().toDate();
            const QDate to = m_TDBDate1[1]->Value().toDate();
            // The globals are filled before accept ends the dialog, so the caller finds them
            // complete.
            Global::gDlgResult = 1;
            Global::gDlgDateFrom = from;
            Global::gDlgDateTo = to;
            accept();
        } else if (Index == 1) {
            // Nothing is written here: gDlgResult still holds the 0 from Form_Load.
            reject();
        }
    });
}

NullableDateEdit* IntraStat_SelectImportRange::TDBDate1(int Index) const
{
    return ControlArray::member(m_TDBDate1, Index);
}

QLabel* IntraStat_SelectImportRange::Label1(int Index) const
{
    return ControlArray::member(m_Label1, Index);
}

QPushButton* IntraStat_SelectImportRange::cmdButtons(int Index) const
{
    return ControlArray::member(m_cmdButtons, Index);
}
