/*
 * Turns the user's work in the two open detail panels into saved, new or deleted lines, and keeps
 * two flags that record a pending edit. The constructor connects the panel controls to handlers,
 * which raise m_blnMldgChanged only for the control the user is working in. Saving runs through
 * Transfer, which converts and checks the fields before it writes them into the line; the
 * collection then stores that line and the grid shows it again. The flags are cleared before a
 * grid moves, because the move may ask about an unsaved line.
 */
#include "LineEditing.h"

#include "ActiveControl.h"
#include "CodeTables.h"
#include "ComponentError.h"
#include "DataCombo.h"
#include "DeclarationGrids.h"
#include "DetailCombos.h"
#include "DetailPanels.h"
#include "ErrorTrap.h"
#include "FormattedNumberEdit.h"
#include "Global.h"
#include "IMessageBox.h"
#include "NullableDateEdit.h"
#include "Quietly.h"
#include "Required.h"
#include "SovaSelection.h"
#include "TextBox.h"
#include "UnboundGrid.h"
#include "ValueConversion.h"
#include "cMld.h"
#include "colMldg.h"

#include <QDate>
#include <QFrame>
#include <QLocale>
#include <QPushButton>

#include <array>
#include <memory>
#include <optional>

namespace {
const QString kModule = QStringLiteral("Intrastat_Main");
// Compared with the active control's name in isUserEdit, so these texts must equal the names the
// controls carry; otherwise edits go unnoticed.
const QString kCombos = QStringLiteral("cboMldgDetail");
const QString kNumbers = QStringLiteral("tdbMldgDetail");
const QString kDates = QStringLiteral("tdbDateMldgDetail");
const QString kTexts = QStringLiteral("txtMldgDetail");

// The settings page's defaults for a new line.
constexpr int kRegionDefault = 12;
// The first member is a value handed to the new line; the other three are indexes of the combos
// that hold the defaults.
struct NewLineDefaults {
    qint32 purchSale;
    int typeOfBusiness;
    int transport;
    int procedure;
};
// Indexed by panel: a new line in panel 0 gets purchSale 2 and reads combos 18, 15 and 16, one in
// panel 1 gets 1 and reads 17, 13 and 14.
constexpr NewLineDefaults kDefaults[] = {{2, 18, 15, 16}, {1, 17, 13, 14}};

// A code as a whole number; a text that is no number is a type mismatch.
qint32 wholeNumber(const QString& text)
{
    bool ok = false;
    // Parsed with the C locale, so the user's regional settings do not change the outcome. " 11 "
    // is trimmed and gives 11; an empty text is no number and raises the type mismatch.
    const double number = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        throw ComponentError::of(ErrorNumber::TypeMismatch, text);
    return ValueConversion::toLong(number);
}

// What a field's conversion gives; nothing when the line cannot take what the field holds.
template <class Convert>
auto fieldValue(const Convert& convert) -> std::optional<decltype(convert())>
{
    // Only a ComponentError becomes an empty result; any other exception passes through to the
    // caller's trap.
    try {
        return convert();
    } catch (const ComponentError&) {
        return std::nullopt;
    }
}

bool isCountedCombo(qint16 index)
{
    // Combos 12 to 18 are outside both ranges: newLine reads them as defaults, and choosing a
    // value there must not mark a line as changed.
    return (index >= 0 && index <= 5) || (index >= 19 && index <= 22);
}
}

LineEditing::LineEditing(QWidget* window, DeclarationGrids& grids, DetailPanels& panels, const DetailCombos& combos,
                         CodeTables& codeTables)
    : m_window(window), m_grids(grids), m_panels(panels), m_combos(combos), m_codeTables(codeTables)
{
    connectControls();
}

// Each lambda captures its index by value and uses m_receiver as context, so the connections end
// with this object. Controls of panels 2 and 3 are connected too; the handlers decide by index
// what counts as an edit.
void LineEditing::connectControls()
{
    for (qint16 index = 0; index < DetailPanels::ButtonCount; ++index) {
        QPushButton* button = m_panels.cmdMldgDetail(index);
        QObject::connect(button, &QPushButton::clicked, &m_receiver, [this, index] { cmdMldgDetail_Click(index); });
    }
    for (qint16 index = 0; index < DetailPanels::OpenCount; ++index) {
        QPushButton* button = m_panels.cmdGetSova(index);
        QObject::connect(button, &QPushButton::clicked, &m_receiver, [this, index] { cmdGetSova_Click(index); });
    }
    for (qint16 index = 0; index < DetailCombos::Count; ++index) {
        DataCombo* combo = m_combos.at(index);
        QObject::connect(combo, &DataCombo::Click, &m_receiver, [this, index] { cboMldgDetail_Click(index); });
    }
    for (qint16 index = 0; index < DetailPanels::NumberCount; ++index) {
        FormattedNumberEdit* input = m_panels.tdbMldgDetail(index);
        QObject::connect(input, &FormattedNumberEdit::Change, &m_receiver,
                         [this, index] { tdbMldgDetail_Change(index); });
        QObject::connect(input, &FormattedNumberEdit::Click, &m_receiver,
                         [this, index] { tdbMldgDetail_Click(index); });
    }
    for (qint16 index = 0; index < DetailPanels::Count; ++index) {
        NullableDateEdit* input = m_panels.tdbDateMldgDetail(index);
        QObject::connect(input, &NullableDateEdit::Change, &m_receiver,
                         [this, index] { tdbDateMldgDetail_Change(index); });
        QObject::connect(input, &NullableDateEdit::Click, &m_receiver,
                         [this, index] { tdbDateMldgDetail_Click(index); });
    }
    for (qint16 index = 0; index < DetailPanels::TextCount; ++index) {
        TextBox* box = m_panels.txtMldgDetail(index);
        QObject::connect(box, &QLineEdit::textChanged, &m_receiver,
                         [this, index] { txtMldgDetail_Change(index); });
        // The key is passed by reference, so the handler can change it.
        QObject::connect(box, &TextBox::KeyPress, &m_receiver,
                         [this, index](int& keyAscii) { txtMldgDetail_KeyPress(index, keyAscii); });
    }
}

void LineEditing::cmdMldgDetail_Click(qint16 Index)
{
    ErrorTrap trap(kModule, QStringLiteral("cmdMldgDetail_Click"));
    trap.run([&] {
        if (Index < 0 || Index >= DetailPanels::ButtonCount)
            return;
        // The buttons come in threes per panel: index 4 gives panel 1 and command 1.
        const int panel = Index / 3;
        switch (Index % 3) {
        case Save: saveLine(panel); break;
        case New: newLine(panel); break;
        case Delete: deleteLine(panel); break;
        }
    });
}

void LineEditing::saveLine(int panel)
{
    // A field the line cannot take stores nothing and keeps the panel as the user typed it.
    if (!Transfer(static_cast<qint16>(panel * 3)))
        return;
    UnboundGrid& grid = *m_grids.GridMldg(panel);
    colMldg& lines = DeclarationGrids::lines(panel);
    // If the lines were changed elsewhere they are read again and the edit is dropped. After any
    // other failure the flags and the panel stay as they are, so the user can try again.
    if (!lines.SaveMember(m_grids.currentKey(panel))) {
        if (lines.ChangedElsewhere())
            showReloadedLines();
        return;
    }
    // Taken before Refresh, so that the same row can be shown afterwards.
    const QVariant bookmark = grid.Bookmark();
    // Cleared before the grid moves, so that the move does not ask about the saved line.
    m_blnMldgChanged = false;
    m_blnMldgNew = false;
    grid.Refresh();
    quietly([&] { showRow(panel, bookmark); });
}

void LineEditing::newLine(int panel)
{
    colMldg& lines = DeclarationGrids::lines(panel);
    const qint32 recordId = lines.AddNew2RS();
    // An id below 1 means that no record was created; nothing has been added to the collection
    // yet.
    if (recordId < 1) {
        Required::object(Global::ui.messageBox)
            .show(QStringLiteral("Die Neuanlage ist fehlgeschlagen!"), MsgBox::OKOnly + MsgBox::Exclamation,
                  QStringLiteral("Nicht möglich!"));
        return;
    }
    const NewLineDefaults& defaults = kDefaults[panel];
    const QString region = m_combos.at(kRegionDefault)->Value();
    const qint32 typeOfBusiness = wholeNumber(m_combos.at(defaults.typeOfBusiness)->Value());
    const qint32 transport = wholeNumber(m_combos.at(defaults.transport)->Value());
    const QString procedure = m_combos.at(defaults.procedure)->Value();
    // The record id as text is the line's key in the collection, and RemoveColElement below finds
    // the line by it.
    const QString key = QString::number(recordId);
    // A line that could not be added must not be taken for the new one.
    if (!lines.Add(key, -1, recordId, defaults.purchSale, QString(), QString(), QString(), QString(), region,
                   typeOfBusiness, QString(), 0, QStringLiteral("1"), 0, 0, 0, 0, QDate::currentDate(), transport,
                   procedure, key))
        return;

    UnboundGrid& grid = *m_grids.GridMldg(panel);
    // Kept in place, so that a question about the edited line saves that line.
    grid.Refresh();
    // The new line is the last one: with 5 lines after the addition it is row 4.
    if (!showRow(panel, qint32(lines.Count() - 1))) {
        // The user stayed on the edited line: the new one goes again, never shown.
        lines.RemoveColElement(key);
        grid.Refresh();
        return;
    }
    // Set after the move, so that the question asked during it concerns the line edited before.
    // The new line counts as changed even while untouched, so it is pending from the start.
    m_blnMldgNew = true;
    m_blnMldgChanged = true;
    // deleteLine disables the frame when the last line goes; the first new line makes it usable
    // again.
    m_panels.editFrame(panel)->setEnabled(true);
}

void LineEditing::deleteLine(int panel)
{
    colMldg& lines = DeclarationGrids::lines(panel);
    // Kept for comparison after the removal, which reports no result of its own here.
    const qint32 count = lines.Count();
    if (count == 0)
        return;
    // The second button, No, is the default, so pressing Return at once deletes nothing.
    if (Required::object(Global::ui.messageBox)
            .show(QStringLiteral("Aktuelle Position wirklich löschen?"),
                  MsgBox::YesNo + MsgBox::Question + MsgBox::DefaultButton2, QStringLiteral("Löschen bestätigen!"))
        != MsgBox::Yes)
        return;
    lines.Remove(m_grids.currentKey(panel));
    // Tested before the count, because a change made elsewhere calls for reading the lines again
    // whatever the count says.
    if (lines.ChangedElsewhere()) {
        showReloadedLines();
        return;
    }
    // The count has not fallen, so nothing was removed: the flags and the display stay as they
    // were.
    if (lines.Count() >= count)
        return;
    m_blnMldgNew = false;
    m_blnMldgChanged = false;
    UnboundGrid& grid = *m_grids.GridMldg(panel);
    grid.Refresh();
    quietly([&] {
        // With lines left, the first one is shown. Otherwise the row change is called directly,
        // which clears the panel for an empty collection, and editing is switched off until
        // newLine enables it.
        if (grid.Rows() > 0) {
            showRow(panel, qint32(0));
        } else {
            m_panels.GridMldg_RowColChange(static_cast<qint16>(panel), -10, 0);
            m_panels.editFrame(panel)->setEnabled(false);
        }
    });
}

void LineEditing::showReloadedLines()
{
    // The edit belonged to a line that is no longer what was shown.
    m_blnMldgChanged = false;
    m_blnMldgNew = false;
    m_grids.RefreshMeldungen();
}

bool LineEditing::showRow(int panel, const QVariant& Bookmark)
{
    UnboundGrid& grid = *m_grids.GridMldg(panel);
    // A row that is current already raises no row change; its panel is refreshed here.
    if (grid.Bookmark() == Bookmark) {
        m_panels.GridMldg_RowColChange(static_cast<qint16>(panel), -10, 0);
        return true;
    }
    // False means that the grid did not move to the row; newLine relies on this to withdraw its
    // line.
    return grid.setBookmark(Bookmark);
}

bool LineEditing::Transfer(qint16 Mode)
{
    bool result = false;
    ErrorTrap trap(kModule, QStringLiteral("Transfer"));
    trap.run([&] {
        // Mode is the panel's first button index, 0 or 3, which gives panel 0 or 1. Any other
        // value returns false and touches no line.
        if (Mode != 0 && Mode != 3)
            return;
        const int panel = Mode / 3;
        const DetailPanels::Fields f = DetailPanels::fieldsOf(panel);
        // The line is found by the key of the grid's current row, so the grid must still stand on
        // the line the panel shows.
        cMld& line = *DeclarationGrids::lines(panel).Item(m_grids.currentKey(panel));
        const auto text = [&](int index) { return m_panels.txtMldgDetail(index)->text(); };
        const auto code = [&](int index) { return m_combos.at(index)->Value(); };
        const auto amount = [&](int index) {
            const FormattedNumberEdit& input = *m_panels.tdbMldgDetail(index);
            // A number the input marks as outside its range is never stored as any other.
            if (input.isInvalid())
                throw ComponentError::of(ErrorNumber::Overflow);
            return ValueConversion::toLong(input.Value());
        };
        // Every value is converted before the line takes any, so that a wrong field leaves the line as it was.
        const std::optional<qint32> transType = fieldValue([&] { return wholeNumber(code(f.TransType)); });
        const std::optional<qint32> weight = fieldValue([&] { return amount(f.Weight); });
        const std::optional<qint32> invoice = fieldValue([&] { return amount(f.Invoice); });
        const std::optional<qint32> statistic = fieldValue([&] { return amount(f.Statistic); });
        const std::optional<qint32> transportType = fieldValue([&] { return wholeNumber(code(f.TransportType)); });
        NullableDateEdit& date = *m_panels.tdbDateMldgDetail(f.DateOfDeal);
        const char* const noValue = "kein gültiger Wert";
        const std::array<WrongField, 6> fields = {{
            {!transType, m_combos.at(f.TransType), "Art des Geschäfts", noValue},
            {!weight, m_panels.tdbMldgDetail(f.Weight), "Eigenmasse", noValue},
            {!invoice, m_panels.tdbMldgDetail(f.Invoice), "Rechnungsbetrag", noValue},
            {!statistic, m_panels.tdbMldgDetail(f.Statistic), "Stat. Wert", noValue},
            {!transportType, m_combos.at(f.TransportType), "Verk.weg", noValue},
            {date.isInvalid(), &date, "Datum", "kein gültiges Datum"},
        }};
        // The first wrong entry in table order is reported and ends the transfer: with a wrong
        // weight and a wrong date, only the weight is named.
        for (const WrongField& field : fields) {
            if (field.wrong) {
                refuse(field);
                return;
            }
        }
        line.setSovaArticle(text(f.SovaArticle));
        line.setCountry(code(f.Country));
        line.setRegion(code(f.Region));
        // The optionals can be dereferenced from here on, because an empty one has already led to
        // a refusal above.
        line.setTransType(*transType);
        line.setSovaNumber(text(f.SovaNumber));
        line.setWeight(*weight);
        line.setInvoice(*invoice);
        line.setStatistic(*statistic);
        line.setAmount(text(f.Amount));
        line.setDescrIntern(text(f.DescrIntern));
        line.setClientDesc(text(f.ClientDesc));
        line.setTransportType(*transportType);
        line.setTransactType(code(f.TransactType));
        // An emptied date input keeps the line's date.
        if (!ValueConversion::isNull(date.Value()))
            line.setDateOfDeal(date.Value());
        result = true;
    });
    return result;
}

void LineEditing::refuse(const WrongField& field)
{
    const QString text = QStringLiteral("Im Feld „%1“ steht %2. Die Position wurde nicht gespeichert!")
                             .arg(QString::fromUtf8(field.caption), QString::fromUtf8(field.valid));
    Required::object(Global::ui.messageBox).show(text, MsgBox::OKOnly + MsgBox::Exclamation,
                                                 QStringLiteral("Nicht möglich!"));
    // Focus moves after the message has been shown, so the user returns straight to the field to
    // correct.
    field.control->setFocus();
}

bool LineEditing::GetSovaNrAndDescr(QString& Number, QString& Description)
{
    bool result = false;
    // Declared before the trap, so it outlives the trap whose exit handler refers to it.
    std::unique_ptr<SovaSelection> picker;
    ErrorTrap trap(kModule, QStringLiteral("GetSovaNrAndDescr"));
    trap.atExit([&] { quietly([&] { picker.reset(); }); });
    trap.run([&] {
        // Reset first, so that a 1 left by an earlier dialog is not taken for a choice when the
        // picker closes without one. Number and Description are then left untouched.
        Global::gDlgResult = 0;
        picker = std::make_unique<SovaSelection>(m_window);
        picker->exec();
        if (Global::gDlgResult == 1) {
            Number = Global::gDlgValue1;
            Description = Global::gDlgValue2;
            result = true;
        }
    });
    return result;
}

void LineEditing::cmdGetSova_Click(qint16 Index)
{
    ErrorTrap trap(kModule, QStringLiteral("cmdGetSova_Click"));
    trap.run([&] {
        if (Index < 0 || Index >= DetailPanels::OpenCount)
            return;
        QString number;
        QString description;
        if (!GetSovaNrAndDescr(number, description))
            return;
        const DetailPanels::Fields f = DetailPanels::fieldsOf(Index);
        m_panels.txtMldgDetail(f.SovaNumber)->setText(number);
        m_panels.txtMldgDetail(f.SovaArticle)->setText(description);
        m_panels.txtMldgDetail(f.SovaArticle)->setToolTip(description);
        // Set explicitly, because the texts above were filled in by code while the user was on the
        // button, and the change handler counts only edits in the active control.
        m_blnMldgChanged = true;
    });
}

bool LineEditing::isUserEdit(const QString& controlName) const
{
    // Showing a line fills the same controls and raises the same signals as typing. Asking for the
    // active control keeps merely moving through the grid from marking a line as changed.
    return ActiveControl::is(m_window, controlName);
}

void LineEditing::cboMldgDetail_Click(qint16 Index)
{
    ErrorTrap trap(kModule, QStringLiteral("cboMldgDetail_Click"));
    trap.run([&] {
        if (!isUserEdit(kCombos) || !isCountedCombo(Index))
            return;
        m_blnMldgChanged = true;
        // Combos 0 and 3 are passed as the first argument, 1 and 4 as the second, with the other
        // left empty. 2 and 5 show their own text as tooltip, and 19 to 22 only raise the flag.
        switch (Index) {
        case 0:
        case 3: m_codeTables.setCountryRegionTooltip(Index, std::nullopt); break;
        case 1:
        case 4: m_codeTables.setCountryRegionTooltip(std::nullopt, Index); break;
        case 2:
        case 5: m_combos.at(Index)->setToolTip(m_combos.at(Index)->Text()); break;
        default: break;
        }
    });
}

void LineEditing::tdbMldgDetail_Click(qint16 Index)
{
    ErrorTrap trap(kModule, QStringLiteral("tdbMldgDetail_Click"));
    trap.run([&] {
        // Inputs 6 to 11 raise the same signals but do not mark a line as changed.
        // tdbMldgDetail_Change comes here too, so the rule stands in one place.
        if (isUserEdit(kNumbers) && Index >= 0 && Index <= 5)
            m_blnMldgChanged = true;
    });
}

void LineEditing::tdbMldgDetail_Change(qint16 Index)
{
    ErrorTrap trap(kModule, QStringLiteral("tdbMldgDetail_Change"));
    trap.run([&] { tdbMldgDetail_Click(Index); });
}

void LineEditing::tdbDateMldgDetail_Change(qint16 Index)
{
    ErrorTrap trap(kModule, QStringLiteral("tdbDateMldgDetail_Change"));
    trap.run([&] {
        // Inputs 0 and 1 belong to the open panels, 2 and 3 to the lines of an export. Here the
        // click handler forwards to the change handler, the reverse of the number inputs.
        if (isUserEdit(kDates) && (Index == 0 || Index == 1))
            m_blnMldgChanged = true;
    });
}

void LineEditing::tdbDateMldgDetail_Click(qint16 Index)
{
    ErrorTrap trap(kModule, QStringLiteral("tdbDateMldgDetail_Click"));
    trap.run([&] { tdbDateMldgDetail_Change(Index); });
}

void LineEditing::txtMldgDetail_Change(qint16 Index)
{
    ErrorTrap trap(kModule, QStringLiteral("txtMldgDetail_Change"));
    trap.run([&] {
        // Typing in a text box outside the four quantity boxes does not raise the flag.
        if (isUserEdit(kTexts) && isSupplementaryQuantityBox(Index))
            m_blnMldgChanged = true;
    });
}

void LineEditing::txtMldgDetail_KeyPress(qint16 Index, int& KeyAscii)
{
    ErrorTrap trap(kModule, QStringLiteral("txtMldgDetail_KeyPress"));
    trap.run([&] {
        const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
        // Setting the key to 0 reports it back as rejected: in box 2 a "7" stays as it is, while a
        // comma or a letter becomes 0. Backspace is let through so that digits can be removed.
        // Other boxes take any key.
        if (isSupplementaryQuantityBox(Index) && KeyAscii != KeyCodes::Back && !digit)
            KeyAscii = 0;
    });
}

bool LineEditing::isSupplementaryQuantityBox(qint16 Index)
{
    // Every fifth box starting at 2, one for each of the four panels. Both the change and the key
    // handler depend on this list.
    return Index == 2 || Index == 7 || Index == 12 || Index == 17;
}
