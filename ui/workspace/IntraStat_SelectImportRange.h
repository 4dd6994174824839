#pragma once

#include <QDialog>

#include <array>

class NullableDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class TabControl;

// The period dialog of the declaration commands. The caller puts the mode
// into Global::gDlgResult (1 determine lines, 2 create a declaration) and
// shows the window modally; afterwards gDlgResult is 1 with the period in
// gDlgDateFrom and gDlgDateTo, or 0 when the user did not confirm one.
class IntraStat_SelectImportRange : public QDialog {
    Q_OBJECT
public:
    static constexpr qint16 ModeImport = 1;
    static constexpr qint16 ModeDeclaration = 2;

    explicit IntraStat_SelectImportRange(QWidget* owner = nullptr);

    void Form_Load();
    // 0 confirms the period, 1 cancels.
    void cmdButtons_Click(qint16 Index);
    bool CheckEntries();

    // 0 the start, 1 the end of the period.
    NullableDateEdit* TDBDate1(int Index) const;
    QLabel* Label1(int Index) const;
    QPushButton* cmdButtons(int Index) const;
    qint16 intMode() const { return m_intMode; }

private:
    void createControls();

    TabControl* m_SSTab1 = nullptr;
    QGroupBox* m_Frame1 = nullptr;
    std::array<QLabel*, 2> m_Label1{};
    std::array<NullableDateEdit*, 2> m_TDBDate1{};
    std::array<QPushButton*, 2> m_cmdButtons{};
    QLabel* m_Image1 = nullptr;
    qint16 m_intMode = 0;
};
