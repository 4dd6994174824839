/*
 * Builds the settings page, places its controls and applies the typing rules of its boxes. The
 * constructor creates and connects the controls, lays them out and then chains the tab order; the
 * later steps need the controls of the earlier ones. Box and combo handlers raise the flag of
 * unsaved changes when the user is working in such a control, and other code sets or clears it
 * through the setter. Button clicks are only passed on as a signal with their index. For pasting,
 * the key-down handler approves the text and the key-press handler lets that one key through.
 */
#include "SettingsPage.h"

#include "ActiveControl.h"
#include "ComponentError.h"
#include "ControlArray.h"
#include "DataCombo.h"
#include "DetailCombos.h"
#include "DigitText.h"
#include "ErrorTrap.h"
#include "Global.h"
#include "TabControl.h"
#include "TextBox.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kModule = QStringLiteral("Intrastat_Main");
const QString kBoxName = QStringLiteral("txtTabSettings");

// Caption and tooltip are kept as UTF-8 bytes and have to go through QString::fromUtf8, or umlauts
// such as the one in "öffnet" would be garbled.
struct ButtonText {
    const char* caption;
    const char* tooltip;
};
// The position in this list is the button's index, which the click signal carries and the command
// dispatcher switches on. Reordering entries would attach captions to the wrong commands.
const std::array<ButtonText, SettingsPage::ButtonCount> kButtons = {{
    {"Einst. speichern", "Aktuelle Einstellungen speichern"},
    {"Testdatei erstellen", "erstellt Testdateien, mit denen die Materialnummern zugeteilt werden..."},
    {"Tabelle exportieren", "Aktuelle Zuordnungstabelle exportieren ..."},
    {"Tabelle importieren", "Importieren einer Zuordnungstabelle ..."},
    {"...", "öffnet die angegebene Website ..."},
}};

// The width follows the font: with a digit 8 pixels wide, 12 characters give 12 * 8 + 16 = 112
// pixels. The 16 leaves room for the frame and margins.
void setWidthInCharacters(QWidget* widget, int characters)
{
    widget->setFixedWidth(widget->fontMetrics().horizontalAdvance(QLatin1Char('0')) * characters + 16);
}
}

// The combos are created elsewhere and kept by reference, so the DetailCombos object must already
// hold 12 to 18 and must outlive the page.
SettingsPage::SettingsPage(const DetailCombos& combos, QWidget* parent) : QWidget(parent), m_combos(combos)
{
    createControls();
    layOut();
    setTabOrder();
}

TextBox* SettingsPage::txtTabSettings(int Index) const
{
    return ControlArray::member(m_boxes, Index);
}

DataCombo* SettingsPage::cboMldgDetail(int Index) const
{
    // The shared set may be asked only for this page's part: 11 or 19 raises the subscript error
    // instead of reaching a combo of another page.
    if (Index < FirstCombo || Index > LastCombo)
        throw ComponentError::of(ErrorNumber::SubscriptOutOfRange);
    return m_combos.at(Index);
}

QPushButton* SettingsPage::cmdButtonsTabSttings(int Index) const
{
    return ControlArray::member(m_buttons, Index);
}

void SettingsPage::createControls()
{
    // All boxes share the same handlers, so each connection captures its index by value; a
    // captured reference to the loop variable would dangle after the loop.
    for (int index = 0; index < BoxCount; ++index) {
        auto* box = new TextBox(this);
        box->setClipboard(Global::ui.clipboard);
        ActiveControl::setName(box, kBoxName, index);
        connect(box, &QLineEdit::textChanged, this, [this, index] { txtTabSettings_Change(index); });
        connect(box, &TextBox::KeyDown, this,
                [this, index](int keyCode, int shift) { txtTabSettings_KeyDown(index, keyCode, shift); });
        // The key code is passed by reference so that the handler can change it; setting it to 0
        // swallows the key.
        connect(box, &TextBox::KeyPress, this,
                [this, index](int& keyAscii) { txtTabSettings_KeyPress(index, keyAscii); });
        m_boxes[index] = box;
    }
    // These combos already exist and are only connected here. They become children of the page
    // when layOut adds their rows to its layout.
    for (int index = FirstCombo; index <= LastCombo; ++index)
        connect(cboMldgDetail(index), &DataCombo::Click, this, &SettingsPage::defaultCombo_Click);
    for (int index = 0; index < ButtonCount; ++index) {
        auto* button = new QPushButton(QString::fromUtf8(kButtons[index].caption), this);
        button->setToolTip(QString::fromUtf8(kButtons[index].tooltip));
        ActiveControl::setName(button, QStringLiteral("cmdButtonsTabSttings"), index);
        connect(button, &QPushButton::clicked, this, [this, index] { emit cmdButtonsTabSttings_Click(index); });
        m_buttons[index] = button;
    }
    m_SSTab2 = new TabControl(this);
    ActiveControl::setName(m_SSTab2, QStringLiteral("SSTab2"), 2);
    m_mappingTablePage = new QWidget(m_SSTab2);
    // addMappingGrid puts the grid into this layout, so it must exist before that call.
    m_mappingTablePage->setLayout(new QVBoxLayout);
    m_SSTab2->addTab(m_mappingTablePage, QStringLiteral("Zuordnungstabelle Fzg.-Handel"));
}

// Labels are numbered in the order of the calls: row 1 takes 0 to 2, row 2 takes 3 and 4, and the
// last row ends at 14. A caption inserted in the middle renumbers all later ones. The plain "/"
// label takes no number.
QLabel* SettingsPage::caption(const QString& text)
{
    auto* label = new QLabel(text, this);
    ActiveControl::setName(label, QStringLiteral("labTabSettings"), m_captionCount++);
    return label;
}

void SettingsPage::layOut()
{
    setWidthInCharacters(m_boxes[0], 12);
    setWidthInCharacters(m_boxes[1], 4);
    setWidthInCharacters(m_boxes[2], 6);
    setWidthInCharacters(m_boxes[6], 6);
    setWidthInCharacters(m_boxes[4], 9);
    setWidthInCharacters(m_boxes[5], 9);
    // Box 3 has a minimum instead of a fixed width because it takes the spare width of its row
    // through its stretch factor.
    m_boxes[3]->setMinimumWidth(260);
    m_buttons[4]->setFixedWidth(m_buttons[4]->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    cboMldgDetail(12)->setFixedWidth(190);
    // The default combos share the page's width; narrow, they show the start of their texts.
    for (int index = 13; index <= LastCombo; ++index)
        cboMldgDetail(index)->setMinimumWidth(150);

    auto* page = new QVBoxLayout(this);

    auto* row1 = new QHBoxLayout;
    row1->addWidget(caption(QStringLiteral("Umsatzsteuer-Identnummer (11 stellig):")));
    row1->addWidget(m_boxes[0]);
    row1->addSpacing(12);
    row1->addWidget(caption(QStringLiteral("Zusatz:")));
    row1->addWidget(m_boxes[1]);
    row1->addSpacing(12);
    row1->addWidget(caption(QStringLiteral("Bundesland:")));
    row1->addWidget(cboMldgDetail(12));
    row1->addStretch();
    row1->addWidget(m_buttons[1]);
    page->addLayout(row1);

    auto* row2 = new QHBoxLayout;
    row2->addWidget(caption(QStringLiteral("Material-Nr. Einfuhr/ Ausfuhr:")));
    row2->addWidget(m_boxes[2]);
    row2->addWidget(new QLabel(QStringLiteral("/"), this));
    row2->addWidget(m_boxes[6]);
    row2->addSpacing(12);
    row2->addWidget(caption(QStringLiteral("Internetseite für die Übertragung:")));
    row2->addWidget(m_boxes[3], 1);
    row2->addWidget(m_buttons[4]);
    page->addLayout(row2);

    // Rows 3 and 4 share their columns: purchases above, sales below.
    auto* defaults = new QGridLayout;
    // The columns are mode of transport, procedure code and kind of transaction. The numbers are
    // not consecutive: 17 and 18 hold the last column for purchases and sales, the same assignment
    // as in the field captions of SettingsText.
    const std::array<std::array<int, 3>, 2> combosOfRow = {{{13, 14, 17}, {15, 16, 18}}};
    const std::array<QString, 2> rowCaptions = {QStringLiteral("Vorg. Einkauf:"), QStringLiteral("Vorg. Verkauf:")};
    for (int row = 0; row < 2; ++row) {
        defaults->addWidget(caption(rowCaptions[row]), row, 0);
        defaults->addWidget(caption(QStringLiteral("Verkehrszweig:")), row, 1);
        defaults->addWidget(cboMldgDetail(combosOfRow[row][0]), row, 2);
        defaults->addWidget(caption(QStringLiteral("Verfahrenscode:")), row, 3);
        defaults->addWidget(cboMldgDetail(combosOfRow[row][1]), row, 4);
        defaults->addWidget(caption(QStringLiteral("Art d. Gesch.:")), row, 5);
        defaults->addWidget(cboMldgDetail(combosOfRow[row][2]), row, 6);
    }
    // The procedure codes have the longest texts.
    defaults->setColumnStretch(2, 1);
    defaults->setColumnStretch(4, 2);
    defaults->setColumnStretch(6, 1);
    page->addLayout(defaults);

    auto* row5 = new QHBoxLayout;
    row5->addWidget(caption(QStringLiteral("Vorgabe des Importbereich der Warennummern aus Sova:")));
    row5->addWidget(m_boxes[4]);
    row5->addWidget(caption(QStringLiteral("bis")));
    row5->addWidget(m_boxes[5]);
    row5->addStretch();
    page->addLayout(row5);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("ZUB_Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    page->addWidget(line);

    // The stretch factor gives the tab control the height the other rows leave over, so the
    // mapping table grows with the window.
    page->addWidget(m_SSTab2, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_buttons[2]);
    bottom->addWidget(m_buttons[3]);
    bottom->addWidget(m_buttons[0]);
    page->addLayout(bottom);
}

// Runs after layOut because Qt can chain only widgets of the same window, and the combos join the
// page there. The order follows the rows, except that the web page button comes last.
void SettingsPage::setTabOrder()
{
    const QList<QWidget*> order = {m_boxes[0],        m_boxes[1],        cboMldgDetail(12), m_buttons[1],
                                   m_boxes[2],        m_boxes[6],        m_boxes[3],        cboMldgDetail(13),
                                   cboMldgDetail(14), cboMldgDetail(17), cboMldgDetail(15), cboMldgDetail(16),
                                   cboMldgDetail(18), m_boxes[4],        m_boxes[5],        m_SSTab2,
                                   m_buttons[2],      m_buttons[3],      m_buttons[0],      m_buttons[4]};
    // The QWidget qualifier is needed because this class's own setTabOrder hides the static
    // function with two arguments.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void SettingsPage::addMappingGrid(QWidget* grid)
{
    // Adding the grid to the layout makes it a child of the tab's page, which then owns it.
    m_mappingTablePage->layout()->addWidget(grid);
    QWidget::setTabOrder(m_SSTab2, grid);
}

void SettingsPage::txtTabSettings_Change(int Index)
{
    ErrorTrap trap(kModule, QStringLiteral("txtTabSettings_Change"));
    trap.run([&] {
        // textChanged also fires when code fills a box. Requiring an active control of this name
        // filters out most such changes; the loading code resets the flag afterwards for the case
        // where a box has the focus.
        if (ActiveControl::is(window(), kBoxName))
            m_blnSettingsChanged = true;
    });
}

void SettingsPage::defaultCombo_Click()
{
    ErrorTrap trap(kModule, QStringLiteral("cboMldgDetail_Click"));
    trap.run([&] {
        // All default combos share this handler, so the name is compared without an index.
        if (ActiveControl::is(window(), QStringLiteral("cboMldgDetail")))
            m_blnSettingsChanged = true;
    });
}

void SettingsPage::txtTabSettings_KeyDown(int Index, int KeyCode, int Shift)
{
    ErrorTrap trap(kModule, QStringLiteral("txtTabSettings_KeyDown"));
    trap.run([&] {
        // Only the two commodity number boxes get the paste test.
        if (Index != 4 && Index != 5)
            return;
        // The control key is tested as a bit, so further modifier keys held down at the same time
        // do not matter.
        if (!(Shift & KeyCodes::CtrlMask) || KeyCode != KeyCodes::V)
            return;
        const TextBox& box = *txtTabSettings(Index);
        // The pasted text replaces the selection, so the selected characters are subtracted.
        // Pasting 8 digits over 8 selected ones gives 8 + 8 - 8 = 8 and is approved; with nothing
        // selected it gives 16 and is not.
        const QString pasted = box.PasteText();
        // Only digits may come in, as they may be typed.
        if (DigitText::isDigits(pasted) && box.text().size() + pasted.size() - box.SelLength() <= 8)
            m_blnPasteOk = true;
    });
}

// Relies on the key-down event arriving first, since that is where a paste is approved.
void SettingsPage::txtTabSettings_KeyPress(int Index, int& KeyAscii)
{
    ErrorTrap trap(kModule, QStringLiteral("txtTabSettings_KeyPress"));
    trap.run([&] {
        // The approval holds for one key: it is cleared at once, so the next key meets the normal
        // rules again.
        if (m_blnPasteOk) {
            m_blnPasteOk = false;
            return;
        }
        const TextBox& box = *txtTabSettings(Index);
        // A typed character replaces the selection, so only the characters that remain count
        // towards the limit.
        const int length = box.text().size() - box.SelLength();
        switch (Index) {
        case 0:
            DigitText::allowDigitsBelow(11, length, KeyAscii);
            break;
        case 1:
            // The suffix fills a 3-digit field of every declaration record.
            DigitText::allowDigitsBelow(3, length, KeyAscii);
            break;
        case 2:
        case 6:
            // The material numbers may contain any characters, up to five. With 5 present and none
            // selected the next key is swallowed; with 2 of them selected the length is 3 and it
            // passes. Backspace must pass, or a full box could not be shortened by it.
            if (length >= 5 && KeyAscii != KeyCodes::Back)
                KeyAscii = 0;
            break;
        case 4:
        case 5:
            DigitText::allowDigitsBelow(8, length, KeyAscii);
            break;
        default:
            break;
        }
    });
}
