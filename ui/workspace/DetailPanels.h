#pragma once

#include <QList>
#include <QObject>
#include <QVariant>

#include <array>

class CodeTables;
class DataCombo;
class DeclarationGrids;
class DetailCombos;
class FormattedNumberEdit;
class NullableDateEdit;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;
class TextBox;

// The detail panels FrameMldgDetail under the four declaration grids: every
// field of the line in the grid's current row. Panels 0 and 1 (open sales and
// purchases) are edited through their edit frame and command buttons;
// panels 2 and 3 show the lines of the chosen export.
class DetailPanels {
public:
    static constexpr int Count = 4;
    static constexpr int OpenCount = 2;
    static constexpr int TextCount = 20;
    static constexpr int NumberCount = 12;
    static constexpr int LabelCount = 48;
    static constexpr int ButtonCount = 6;

    // The controls of one panel that show a line's fields, by control-array index.
    struct Fields {
        int SovaArticle;   // txtMldgDetail
        int Country;       // cboMldgDetail
        int Region;        // cboMldgDetail
        int TransType;     // cboMldgDetail
        int SovaNumber;    // txtMldgDetail
        int Weight;        // tdbMldgDetail
        int Invoice;       // tdbMldgDetail
        int Statistic;     // tdbMldgDetail
        int Amount;        // txtMldgDetail
        int DescrIntern;   // txtMldgDetail
        int ClientDesc;    // txtMldgDetail
        int DateOfDeal;    // tdbDateMldgDetail
        int TransportType; // cboMldgDetail
        int TransactType;  // cboMldgDetail
    };
    // SubscriptOutOfRange for a panel outside 0 to 3.
    static Fields fieldsOf(int Panel);
    static bool isOpen(int Panel) { return Panel == 0 || Panel == 1; }

    DetailPanels(QWidget* window, DeclarationGrids& grids, const DetailCombos& combos, CodeTables& codeTables);

    // Each of these raises SubscriptOutOfRange for an index outside its array.
    QFrame* FrameMldgDetail(int Index) const;
    // 0 frameEditPortionVK, 1 frameEditPotionEK.
    QFrame* editFrame(int Panel) const;
    TextBox* txtMldgDetail(int Index) const;
    FormattedNumberEdit* tdbMldgDetail(int Index) const;
    NullableDateEdit* tdbDateMldgDetail(int Index) const;
    DataCombo* cboMldgDetail(int Index) const;
    QPushButton* cmdMldgDetail(int Index) const;
    QPushButton* cmdGetSova(int Index) const;
    // nullptr for an index that names no caption.
    QLabel* lblMldgDetail(int Index) const;

    // The panel's controls in the order Tab visits them: its rows left to right
    // and top to bottom, then its commands.
    QList<QWidget*> tabOrder(int Panel) const;

    // Start-up: the host's currency input format for the invoice and statistical values.
    void applyHostFormats();

    // Shows the line of grid Index's current row in its panel, or clears the
    // panel when the grid's collection is empty. LastRow and LastCol are not
    // read; direct callers pass -10 and 0. A failing step is skipped silently.
    void GridMldg_RowColChange(qint16 Index, const QVariant& LastRow, qint16 LastCol);

private:
    void createControls(QWidget* window);
    void layOut(int panel);
    void fitTexts(int panel);
    QLabel* caption(int index, const QString& text, QWidget* parent);
    void showLine(int panel);
    void clear(int panel);

    DeclarationGrids& m_grids;
    const DetailCombos& m_combos;
    CodeTables& m_codeTables;
    std::array<QFrame*, Count> m_frames{};
    std::array<QFrame*, OpenCount> m_editFrames{};
    std::array<TextBox*, TextCount> m_texts{};
    std::array<FormattedNumberEdit*, NumberCount> m_numbers{};
    std::array<NullableDateEdit*, Count> m_dates{};
    std::array<QPushButton*, ButtonCount> m_buttons{};
    std::array<QPushButton*, OpenCount> m_sovaButtons{};
    std::array<QLabel*, LabelCount> m_labels{};
    // Context of the control connections: they end with this object.
    QObject m_receiver;
};
