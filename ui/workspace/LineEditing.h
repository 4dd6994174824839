#pragma once

#include <QObject>
#include <QString>

class CodeTables;
class DeclarationGrids;
class DetailCombos;
class DetailPanels;
class QWidget;

// Editing the open lines in panels 0 (sales) and 1 (purchases): the commands
// cmdMldgDetail 0 to 5 (Speichern, Neu, Löschen for each panel), the
// commodity-number picker buttons cmdGetSova, and the change handlers that
// set blnMldgChanged for the user's own edits only.
class LineEditing {
public:
    static constexpr qint16 Save = 0;
    static constexpr qint16 New = 1;
    static constexpr qint16 Delete = 2;

    LineEditing(QWidget* window, DeclarationGrids& grids, DetailPanels& panels, const DetailCombos& combos,
                CodeTables& codeTables);

    // The shown line of an open panel was edited and not saved.
    bool blnMldgChanged() const { return m_blnMldgChanged; }
    void setBlnMldgChanged(bool changed) { m_blnMldgChanged = changed; }
    // The shown line was created with "Neu" and never saved.
    bool blnMldgNew() const { return m_blnMldgNew; }
    void setBlnMldgNew(bool isNew) { m_blnMldgNew = isNew; }

    // Index = panel × 3 + Save, New or Delete; any other index does nothing.
    void cmdMldgDetail_Click(qint16 Index);
    // Mode 0 the open-sales panel, 3 the open-purchases panel. True when the
    // line took the panel's values; a field the line cannot take is named to
    // the user, and the line is left as it was.
    bool Transfer(qint16 Mode);
    // True when the user picked a commodity number in the picker.
    bool GetSovaNrAndDescr(QString& Number, QString& Description);
    void cmdGetSova_Click(qint16 Index);

    void cboMldgDetail_Click(qint16 Index);
    void tdbMldgDetail_Click(qint16 Index);
    void tdbMldgDetail_Change(qint16 Index);
    void tdbDateMldgDetail_Change(qint16 Index);
    void tdbDateMldgDetail_Click(qint16 Index);
    void txtMldgDetail_Change(qint16 Index);
    // Sets KeyAscii to 0 to drop the key.
    void txtMldgDetail_KeyPress(qint16 Index, int& KeyAscii);

private:
    // A field of the panel and whether the line cannot take its value.
    struct WrongField {
        bool wrong;
        QWidget* control;
        const char* caption;
        // What the field lacks, as the message says it.
        const char* valid;
    };

    void connectControls();
    // Tells the user which field holds a value the line cannot take and puts the focus there.
    void refuse(const WrongField& field);
    void saveLine(int panel);
    void newLine(int panel);
    void deleteLine(int panel);
    // Makes the row of Bookmark current and shows it in the panel, also when it already was.
    // False when the move was refused.
    bool showRow(int panel, const QVariant& Bookmark);
    // After another workstation changed the line: the grids show the reloaded collections.
    void showReloadedLines();
    // The change handlers act only on the user's edit of a control of the named array.
    bool isUserEdit(const QString& controlName) const;
    static bool isSupplementaryQuantityBox(qint16 Index);

    QWidget* m_window;
    DeclarationGrids& m_grids;
    DetailPanels& m_panels;
    const DetailCombos& m_combos;
    CodeTables& m_codeTables;
    bool m_blnMldgChanged = false;
    bool m_blnMldgNew = false;
    // Context of the control connections: they end with this object.
    QObject m_receiver;
};
