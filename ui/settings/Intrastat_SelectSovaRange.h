#pragma once

#include <QDialog>

#include <array>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TabControl;
class TextBox;

// The dialog "Angaben für den Import einer Sova-Textdatei": the list file,
// the range of numbers and whether every stored number is deleted first.
// It takes its start values from and returns its answer through the dialog
// exchange values (gDlgValue1/2 the range, gDlgFileName, gDlgDeleteAll,
// gDlgResult 1 confirmed, 0 cancelled).
class Intrastat_SelectSovaRange : public QDialog {
    Q_OBJECT
public:
    static constexpr int BoxCount = 3;
    static constexpr int ButtonCount = 3;

    explicit Intrastat_SelectSovaRange(QWidget* owner = nullptr);

    TabControl* SSTab1() const { return m_SSTab1; }
    // 0 and 1 the range, 2 the path of the list file.
    TextBox* Text1(int Index) const;
    QLabel* Label1(int Index) const;
    QGroupBox* Frame2() const { return m_Frame2; }
    QRadioButton* Option1() const { return m_Option1; }
    QRadioButton* Option2() const { return m_Option2; }
    // 0 "&Einlesen", 1 "&Abbruch", 2 "..." (choose the file).
    QPushButton* cmdButtons(int Index) const;

    void Form_Load();
    void Text1_Change(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void cmdButtons_Click(int Index);

private:
    void createControls();
    void layOut();
    void setImportButtonState();
    void chooseFile();

    TabControl* m_SSTab1 = nullptr;
    QFrame* m_Frame1 = nullptr;
    std::array<QLabel*, BoxCount> m_labels{};
    std::array<TextBox*, BoxCount> m_boxes{};
    QGroupBox* m_Frame2 = nullptr;
    QRadioButton* m_Option1 = nullptr;
    QRadioButton* m_Option2 = nullptr;
    std::array<QPushButton*, ButtonCount> m_buttons{};
};
