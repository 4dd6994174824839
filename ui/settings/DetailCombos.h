#pragma once

#include <array>

class DataCombo;
class QWidget;

// The combo array cboMldgDetail of the main window: the code-table combos of
// the four detail panels (0 to 11 and 19 to 26) and the settings defaults (12
// to 18). The combos are kept out of sight until an area places them in its
// layout.
class DetailCombos {
public:
    static constexpr int Count = 27;

    explicit DetailCombos(QWidget* window);

    // SubscriptOutOfRange for an index outside the array.
    DataCombo* at(int index) const;
    static bool isCountry(int index) { return index == 0 || index == 3 || index == 6 || index == 9; }

private:
    std::array<DataCombo*, Count> m_combos{};
};
