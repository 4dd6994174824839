/*
 * Builds the four detail panels under the grids' control and shows in each the line of its grid's
 * current row. The controls sit in flat arrays shared by all panels, and fieldsOf translates a
 * panel number into the indexes there; the combos come ready-made from DetailCombos. The
 * constructor creates the controls, lays out each panel and then connects the grid's RowColChange
 * signal. From then on GridMldg_RowColChange decides between showLine, which copies the line into
 * the fields, and clear, which empties them. Open panels can be edited and have command buttons;
 * the others are read-only.
 */
#include "DetailPanels.h"

#include "ActiveControl.h"
#include "CodeTables.h"
#include "ComponentError.h"
#include "ControlArray.h"
#include "DataCombo.h"
#include "DeclarationGrids.h"
#include "DetailCombos.h"
#include "FormattedNumberEdit.h"
#include "Global.h"
#include "NullableDateEdit.h"
#include "NumberFormat.h"
#include "Quietly.h"
#include "Required.h"
#include "StatusPictures.h"
#include "TextBox.h"
#include "UnboundGrid.h"
#include "cMld.h"
#include "colMldg.h"
#include "host/IHostFormat.h"
#include "host/IHostMainForm.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include <limits>
#include <optional>

namespace {
// Read in German notation, where the dot groups thousands: 12500 shows as "12.500 kg".
const QString kWeightFormat = QStringLiteral("#.###.##0 kg");

// Captions of each panel in lblMldgDetail, panels 0 to 3.
struct CaptionIndexes {
    // The rows of kCaptions are filled in by position, so a new member or another order here must
    // be repeated in each row there.
    int sova, country, region, transType, weight, invoice, statistic, amount, article, client, date;
};
// The numbers run upwards in panels 0 and 3 and downwards in 1 and 2, so no offset per panel could
// replace the table. 4, 17, 28 and 37 occur in no row, and layOut creates no label for them.
constexpr CaptionIndexes kCaptions[] = {
    {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 44},
    {21, 20, 19, 18, 16, 15, 14, 13, 12, 11, 45},
    {32, 31, 30, 29, 27, 26, 25, 24, 23, 22, 46},
    {33, 34, 35, 36, 38, 39, 40, 41, 42, 43, 47},
};
// The captions of mode of transport and procedure code belong to the settings page's caption array.
constexpr int kTransportCaption[] = {16, 18, 20, 22};
constexpr int kProcedureCaption[] = {15, 17, 19, 21};

// Even panels hold sales, odd ones purchases, matching the grid numbers. layOut uses this to
// choose between destination and origin captions.
bool isSales(int panel)
{
    return panel % 2 == 0;
}

// The width a box needs to show the text whole: the text between the line edit's margins of
// 2 pixels, and what the box's frame takes.
int widthFor(const QLineEdit& box, const QString& text)
{
    QStyleOptionFrame option;
    option.initFrom(&box);
    // initFrom fills in only the general widget data. The frame width has to be added by hand, or
    // the style would measure the box as if it had no frame.
    option.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    // Taken as the difference between the whole box and its contents, so the current size of the
    // box cancels out. A box 100 wide with contents of 94 has a frame of 6, whatever the text.
    const int frame = option.rect.width()
                      - box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box).width();
    const QMargins margins = box.textMargins();
    return box.fontMetrics().horizontalAdvance(text) + 2 * 2 + margins.left() + margins.right() + frame;
}

// The width a combo needs to show each description of the code table whole in its edit field.
int widthFor(const DataCombo& combo, const QList<CodeTables::Row>& rows)
{
    // Stays 0 for an empty table; the result is then just the margins and the button.
    int widest = 0;
    for (const CodeTables::Row& row : rows)
        widest = qMax(widest, combo.fontMetrics().horizontalAdvance(row.Description));
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    // Like the frame flag below, this is not set by initFrom, and the style needs both to place
    // the edit field.
    option.editable = combo.isEditable();
    option.frame = combo.hasFrame();
    // Everything outside the edit field, which is the arrow button together with the combo's
    // frame.
    const int button = option.rect.width()
                       - combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                                       &combo).width();
    return widest + 2 * 2 + button;
}

// The widest amount the 32-bit inputs take.
QString widestAmount(const QString& format)
{
    // The smallest value is used rather than the largest because its minus sign makes the text
    // longer.
    return NumberFormat(format, NumberFormat::Notation::German).format(std::numeric_limits<qint32>::min());
}
}

DetailPanels::Fields DetailPanels::fieldsOf(int Panel)
{
    // Checked before any index is computed, since the results are used on the control arrays
    // without a further check.
    if (Panel < 0 || Panel >= Count)
        throw ComponentError::of(ErrorNumber::SubscriptOutOfRange);
    const int text = Panel * 5;
    const int code = Panel * 3;
    // The values are matched to the members of Fields by position. Each panel owns five text
    // boxes, three numbers, one date and five combos, the last two combos from a separate block.
    // Panel 2 therefore has texts 10 to 14, numbers 6 to 8, date 2, and combos 6 to 8, 23 and 24.
    return Fields{text, code, code + 1, code + 2, text + 1, code, code + 1, code + 2,
                  text + 2, text + 3, text + 4, Panel, 19 + Panel * 2, 20 + Panel * 2};
}

// The grids and combos must be complete beforehand, because the body reaches into both.
// createControls has to precede layOut, which places the controls it made.
DetailPanels::DetailPanels(QWidget* window, DeclarationGrids& grids, const DetailCombos& combos,
                           CodeTables& codeTables)
    : m_grids(grids), m_combos(combos), m_codeTables(codeTables)
{
    createControls(window);
    for (int panel = 0; panel < Count; ++panel) {
        layOut(panel);
        UnboundGrid* grid = grids.GridMldg(panel);
        const auto index = static_cast<qint16>(panel);
        QObject::connect(grid, &UnboundGrid::RowColChange, &m_receiver,
                         [this, index](const QVariant& lastRow, int lastCol) {
                             GridMldg_RowColChange(index, lastRow, static_cast<qint16>(lastCol));
                         });
    }
}

void DetailPanels::createControls(QWidget* window)
{
    for (int panel = 0; panel < Count; ++panel) {
        m_frames[panel] = new QFrame(window);
        m_frames[panel]->setFrameShape(QFrame::StyledPanel);
        ActiveControl::setName(m_frames[panel], QStringLiteral("FrameMldgDetail"), panel);
    }
    m_editFrames[0] = new QFrame(m_frames[0]);
    m_editFrames[0]->setObjectName(QStringLiteral("frameEditPortionVK"));
    m_editFrames[1] = new QFrame(m_frames[1]);
    m_editFrames[1]->setObjectName(QStringLiteral("frameEditPotionEK"));
    // Text boxes, numbers, dates and buttons start without a parent. They get one when layOut puts
    // them into a panel's layout.
    for (int index = 0; index < TextCount; ++index) {
        m_texts[index] = new TextBox;
        m_texts[index]->setClipboard(Global::ui.clipboard);
        ActiveControl::setName(m_texts[index], QStringLiteral("txtMldgDetail"), index);
    }
    for (int index = 0; index < NumberCount; ++index) {
        m_numbers[index] = new FormattedNumberEdit;
        // Net mass and amounts are stored in 32-bit columns.
        m_numbers[index]->setRange(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
        ActiveControl::setName(m_numbers[index], QStringLiteral("tdbMldgDetail"), index);
    }
    for (int index = 0; index < Count; ++index) {
        m_dates[index] = new NullableDateEdit;
        ActiveControl::setName(m_dates[index], QStringLiteral("tdbDateMldgDetail"), index);
    }
    static const QString kCommands[] = {QStringLiteral("Speichern"), QStringLiteral("Neu"), QStringLiteral("Löschen")};
    // Three commands per open panel, in the same order: button 4 is 4 % 3 = 1, "Neu", and belongs
    // to panel 1. layOut and tabOrder find it again as panel * 3 + command.
    for (int index = 0; index < ButtonCount; ++index) {
        m_buttons[index] = new QPushButton(kCommands[index % 3]);
        ActiveControl::setName(m_buttons[index], QStringLiteral("cmdMldgDetail"), index);
    }
    for (int index = 0; index < OpenCount; ++index) {
        m_sovaButtons[index] = new QPushButton(QStringLiteral("..."));
        ActiveControl::setName(m_sovaButtons[index], QStringLiteral("cmdGetSova"), index);
    }

    for (int panel = 0; panel < Count; ++panel) {
        const Fields f = fieldsOf(panel);
        // These four are display fields in all panels. Amount, the fifth text box, is locked
        // further down and only for panels that are not open.
        for (int box : {f.SovaArticle, f.SovaNumber, f.DescrIntern, f.ClientDesc})
            m_texts[box]->setReadOnly(true);
        m_texts[f.Amount]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The net mass has a fixed format; those of the two money fields depend on the host and
        // are set in applyHostFormats.
        m_numbers[f.Weight]->setDisplayFormat(kWeightFormat);
        m_numbers[f.Weight]->setEditFormat(kWeightFormat);
        if (!isOpen(panel)) {
            m_texts[f.Amount]->setReadOnly(true);
            for (int input : {f.Weight, f.Invoice, f.Statistic})
                m_numbers[input]->setReadOnly(true);
            m_dates[f.DateOfDeal]->setReadOnly(true);
            for (int combo : {f.Country, f.Region, f.TransType, f.TransportType, f.TransactType})
                m_combos.at(combo)->setReadOnly(true);
        }
    }
}

// All these labels share one object name and are told apart by their place in m_labels. The index
// is written unchecked, so the numbers in kCaptions, at present up to 47, must stay below
// LabelCount.
QLabel* DetailPanels::caption(int index, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("lblMldgDetail"));
    m_labels[index] = label;
    return label;
}

void DetailPanels::layOut(int panel)
{
    const Fields f = fieldsOf(panel);
    // Long code-table texts must not widen the window; the full text shows in the list.
    for (int combo : {f.Country, f.Region, f.TransType, f.TransportType, f.TransactType}) {
        // Without this policy a combo's size hint can follow its longest entry. Country and region
        // get a larger minimum width in fitTexts; the other three keep these 12 characters.
        m_combos.at(combo)->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_combos.at(combo)->setMinimumContentsLength(12);
    }
    const CaptionIndexes& c = kCaptions[panel];
    QFrame* frame = m_frames[panel];
    auto* outer = new QHBoxLayout(frame);

    // The left captions stay enabled; the edit frame holds the values.
    auto* captions = new QVBoxLayout;
    captions->addWidget(caption(c.sova, QStringLiteral("Sova Nr. und Bez.:"), frame));
    captions->addWidget(caption(c.country, isSales(panel) ? QStringLiteral("Bestimmungsland:")
                                                          : QStringLiteral("Herkunftsland:"), frame));
    captions->addWidget(caption(c.transType, QStringLiteral("Art des Geschäfts:"), frame));
    captions->addWidget(caption(c.invoice, QStringLiteral("Rechnungsbetrag:"), frame));
    captions->addWidget(caption(c.article, QStringLiteral("Artikelinfo:"), frame));
    captions->addWidget(caption(c.client, QStringLiteral("Kundeninfo:"), frame));
    outer->addLayout(captions);

    // An open panel puts its values into the edit frame, so that clear and showLine can switch all
    // of them with a single setEnabled. A panel that is not open needs no such switch and gets a
    // plain widget.
    QWidget* values = isOpen(panel) ? static_cast<QWidget*>(m_editFrames[panel]) : new QWidget(frame);
    // The first column lines up under the left captions; the rest of each row is laid out on its own,
    // so that each row has room for its texts at the smallest start size.
    auto* grid = new QGridLayout(values);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(1, 1);
    // Hooks the row's layout into the grid before anything is added to it, so the widgets become
    // children of the values widget at once.
    const auto rowOf = [grid](int row) {
        auto* line = new QHBoxLayout;
        grid->addLayout(line, row, 1);
        return line;
    };
    grid->addWidget(m_texts[f.SovaNumber], 0, 0);
    QHBoxLayout* sova = rowOf(0);
    sova->addWidget(m_texts[f.SovaArticle], 1);
    if (isOpen(panel))
        sova->addWidget(m_sovaButtons[panel]);
    grid->addWidget(m_combos.at(f.Country), 1, 0);
    QHBoxLayout* codes = rowOf(1);
    // This caption and the others inside the rows are children of the values widget, so in an open
    // panel they are disabled together with the edit frame, unlike the captions on the left.
    codes->addWidget(caption(c.region, isSales(panel) ? QStringLiteral("Ursprungsreg.:")
                                                      : QStringLiteral("Zielregion:"), values));
    codes->addWidget(m_combos.at(f.Region));
    codes->addWidget(caption(c.date, QStringLiteral("Datum:"), values));
    codes->addWidget(m_dates[f.DateOfDeal]);
    codes->addWidget(caption(c.amount, QStringLiteral("bes. Maß:"), values));
    codes->addWidget(m_texts[f.Amount], 1);
    grid->addWidget(m_combos.at(f.TransType), 2, 0);
    QHBoxLayout* transport = rowOf(2);
    auto* transportCaption = new QLabel(QStringLiteral("Verk.weg:"), values);
    ActiveControl::setName(transportCaption, QStringLiteral("labTabSettings"), kTransportCaption[panel]);
    transport->addWidget(transportCaption);
    transport->addWidget(m_combos.at(f.TransportType));
    auto* procedureCaption = new QLabel(QStringLiteral("Verf.code:"), values);
    ActiveControl::setName(procedureCaption, QStringLiteral("labTabSettings"), kProcedureCaption[panel]);
    transport->addWidget(procedureCaption);
    // The rest of the row: room for the usual procedures (10000, 43000) at the smallest start size.
    transport->addWidget(m_combos.at(f.TransactType), 1);
    grid->addWidget(m_numbers[f.Invoice], 3, 0);
    QHBoxLayout* amounts = rowOf(3);
    amounts->addWidget(caption(c.statistic, QStringLiteral("Stat. Wert:"), values));
    amounts->addWidget(m_numbers[f.Statistic], 1);
    amounts->addWidget(caption(c.weight, QStringLiteral("Eigenmasse:"), values));
    amounts->addWidget(m_numbers[f.Weight], 1);
    grid->addWidget(m_texts[f.DescrIntern], 4, 0, 1, 2);
    grid->addWidget(m_texts[f.ClientDesc], 5, 0, 1, 2);
    // Measured after the boxes have been placed: a widget takes over the font of its parent, and
    // the widths are computed from that font.
    fitTexts(panel);
    outer->addWidget(values, 1);

    // Panels that are not open end here, without command buttons and legend.
    if (!isOpen(panel))
        return;
    auto* commands = new QVBoxLayout;
    for (int command = 0; command < 3; ++command)
        commands->addWidget(m_buttons[panel * 3 + command]);
    commands->addStretch();
    // Indexed by state like the pictures next to it, so it explains the same three symbols that
    // the grid shows in its status column: 0 "Ok", 1 "Gewicht", 2 "Nicht Ok".
    static const QString kLegend[] = {QStringLiteral("Ok"), QStringLiteral("Gewicht"), QStringLiteral("Nicht Ok")};
    for (int state = 0; state < 3; ++state) {
        auto* entry = new QHBoxLayout;
        auto* image = new QLabel(frame);
        image->setObjectName(QStringLiteral("Image%1").arg(state + 1));
        image->setPixmap(StatusPictures::of(state));
        auto* text = new QLabel(kLegend[state], frame);
        text->setObjectName(QStringLiteral("Label4"));
        entry->addWidget(image);
        entry->addWidget(text, 1);
        commands->addLayout(entry);
    }
    outer->addLayout(commands);
}

// Every country and region shows whole, and so do the date and the widest net mass.
void DetailPanels::fitTexts(int panel)
{
    const Fields f = fieldsOf(panel);
    // An explicit minimum width takes precedence over the 12-character hint that layOut sets, so
    // these two combos cannot be squeezed below their longest description.
    m_combos.at(f.Country)->setMinimumWidth(widthFor(*m_combos.at(f.Country), CodeTables::countries()));
    m_combos.at(f.Region)->setMinimumWidth(widthFor(*m_combos.at(f.Region), CodeTables::regions()));
    // A date never needs more; the row's room goes to the boxes that can use it.
    m_dates[f.DateOfDeal]->setFixedWidth(widthFor(*m_dates[f.DateOfDeal], QStringLiteral("00.00.0000")));
    m_numbers[f.Weight]->setMinimumWidth(widthFor(*m_numbers[f.Weight], widestAmount(kWeightFormat)));
}

QFrame* DetailPanels::FrameMldgDetail(int Index) const
{
    return ControlArray::member(m_frames, Index);
}

QFrame* DetailPanels::editFrame(int Panel) const
{
    return ControlArray::member(m_editFrames, Panel);
}

TextBox* DetailPanels::txtMldgDetail(int Index) const
{
    return ControlArray::member(m_texts, Index);
}

FormattedNumberEdit* DetailPanels::tdbMldgDetail(int Index) const
{
    return ControlArray::member(m_numbers, Index);
}

NullableDateEdit* DetailPanels::tdbDateMldgDetail(int Index) const
{
    return ControlArray::member(m_dates, Index);
}

DataCombo* DetailPanels::cboMldgDetail(int Index) const
{
    return m_combos.at(Index);
}

QPushButton* DetailPanels::cmdMldgDetail(int Index) const
{
    return ControlArray::member(m_buttons, Index);
}

QPushButton* DetailPanels::cmdGetSova(int Index) const
{
    return ControlArray::member(m_sovaButtons, Index);
}

// Lists the controls row by row as layOut places them, then the command buttons, so a control
// moved there should move here too. An open panel yields 18 widgets, the others 14. The list is
// only returned; applying it is up to the caller.
QList<QWidget*> DetailPanels::tabOrder(int Panel) const
{
    const Fields f = fieldsOf(Panel);
    QList<QWidget*> order = {m_texts[f.SovaNumber], m_texts[f.SovaArticle]};
    if (isOpen(Panel))
        order << m_sovaButtons[Panel];
    order << m_combos.at(f.Country) << m_combos.at(f.Region) << m_dates[f.DateOfDeal] << m_texts[f.Amount]
          << m_combos.at(f.TransType) << m_combos.at(f.TransportType) << m_combos.at(f.TransactType)
          << m_numbers[f.Invoice] << m_numbers[f.Statistic] << m_numbers[f.Weight] << m_texts[f.DescrIntern]
          << m_texts[f.ClientDesc];
    if (isOpen(Panel)) {
        for (int command = 0; command < 3; ++command)
            order << m_buttons[Panel * 3 + command];
    }
    return order;
}

// Gives null for an index out of range instead of raising an error, so the result has to be tested
// before use.
QLabel* DetailPanels::lblMldgDetail(int Index) const
{
    return Index >= 0 && Index < LabelCount ? m_labels[Index] : nullptr;
}

void DetailPanels::applyHostFormats()
{
    const IHostFormat& format = Required::object(Required::object(Global::objHostMainForm).ZUB_Translate1());
    for (int panel = 0; panel < Count; ++panel) {
        const Fields f = fieldsOf(panel);
        for (int input : {f.Invoice, f.Statistic}) {
            m_numbers[input]->setDisplayFormat(format.Format_TDBNumber_Currency2());
            m_numbers[input]->setEditFormat(format.Format_TDBNumber_Currency2());
            // The width depends on the host's format, which is why it is set here and not in
            // fitTexts. Calling this again with another format simply replaces the earlier
            // minimum.
            m_numbers[input]->setMinimumWidth(
                widthFor(*m_numbers[input], widestAmount(format.Format_TDBNumber_Currency2())));
        }
    }
}

// Reached both through the grid's signal and directly from DeclarationGrids after a reload. It
// takes the current row from the grid itself, so the last row and column are not needed.
void DetailPanels::GridMldg_RowColChange(qint16 Index, const QVariant& LastRow, qint16 LastCol)
{
    Q_UNUSED(LastRow);
    Q_UNUSED(LastCol);
    // Leaves quietly for an unknown panel, before fieldsOf would raise an error for it.
    if (Index < 0 || Index >= Count)
        return;
    // Keeps a failed count apart from a count of 0. Without an engine the optional stays empty and
    // the panel keeps what it shows; a count of 0 clears it.
    std::optional<qint32> lineCount;
    quietly([&] { lineCount = DeclarationGrids::lines(Index).Count(); });
    if (lineCount)
        *lineCount > 0 ? showLine(Index) : clear(Index);
    const Fields f = fieldsOf(Index);
    // Runs after the fields are filled or emptied, when the two combos already have their new
    // values.
    quietly([&] { m_codeTables.setCountryRegionTooltip(f.Country, f.Region); });
}

// Every field looks the line up anew, so that a failing look-up keeps the field's value.
void DetailPanels::showLine(int panel)
{
    const Fields f = fieldsOf(panel);
    // Undoes the disabling done by clear when the grid was last empty.
    if (isOpen(panel))
        m_editFrames[panel]->setEnabled(true);
    // The key is read from the grid at each call as well, so the grid must already stand on the
    // wanted row. Each field below has its own quietly, so one failure does not stop those after
    // it.
    const auto line = [&] { return DeclarationGrids::lines(panel).Item(m_grids.currentKey(panel)); };
    quietly([&] { m_texts[f.SovaArticle]->setText(line()->SovaArticle()); });
    quietly([&] { m_texts[f.SovaArticle]->setToolTip(line()->SovaArticle()); });
    quietly([&] { m_combos.at(f.Country)->setValue(line()->Country()); });
    quietly([&] { m_combos.at(f.Region)->setValue(line()->Region()); });
    quietly([&] { m_combos.at(f.TransType)->setValue(line()->TransType()); });
    // Taken from the combo, not from the line, so it has to follow setValue. If the look-up above
    // fails, the tip still describes the value that was kept.
    quietly([&] { m_combos.at(f.TransType)->setToolTip(m_combos.at(f.TransType)->Text()); });
    quietly([&] { m_texts[f.SovaNumber]->setText(line()->SovaNumber()); });
    quietly([&] { m_numbers[f.Weight]->setValue(line()->Weight()); });
    quietly([&] { m_numbers[f.Invoice]->setValue(line()->Invoice()); });
    quietly([&] { m_numbers[f.Statistic]->setValue(line()->Statistic()); });
    quietly([&] { m_texts[f.Amount]->setText(line()->Amount()); });
    quietly([&] { m_texts[f.DescrIntern]->setText(line()->DescrIntern()); });
    quietly([&] { m_texts[f.ClientDesc]->setText(line()->ClientDesc()); });
    quietly([&] { m_dates[f.DateOfDeal]->setValue(line()->DateOfDeal()); });
    quietly([&] { m_combos.at(f.TransportType)->setValue(line()->TransportType()); });
    quietly([&] { m_combos.at(f.TransactType)->setValue(line()->TransactType()); });
}

// Resets the same fields and tool tips that showLine fills. A field added there must be added here
// as well, or it would keep the data of a line no longer in the grid.
void DetailPanels::clear(int panel)
{
    const Fields f = fieldsOf(panel);
    // Blocks the inputs and the "..." button in one step. The command buttons are laid out beside
    // the edit frame and are not affected.
    if (isOpen(panel))
        m_editFrames[panel]->setEnabled(false);
    m_texts[f.SovaArticle]->clear();
    m_texts[f.SovaArticle]->setToolTip(QString());
    m_combos.at(f.Country)->setValue(0);
    m_combos.at(f.Region)->setValue(0);
    m_combos.at(f.TransType)->setValue(0);
    m_combos.at(f.TransType)->setToolTip(QString());
    m_texts[f.SovaNumber]->clear();
    m_numbers[f.Weight]->setValue(0);
    m_numbers[f.Invoice]->setValue(0);
    m_numbers[f.Statistic]->setValue(0);
    m_texts[f.Amount]->clear();
    m_texts[f.DescrIntern]->clear();
    m_texts[f.ClientDesc]->clear();
    // An invalid QVariant stands for no date, where the number fields fall back to 0.
    m_dates[f.DateOfDeal]->setValue(QVariant());
    m_combos.at(f.TransportType)->setValue(0);
    m_combos.at(f.TransactType)->setValue(QString());
}
