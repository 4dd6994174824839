#pragma once

class QWidget;

// The red frame of an input whose text is no valid value; drawn over the
// input's own painting for as long as the text stays so.
namespace InvalidFrame {
void paint(QWidget& input);
}
