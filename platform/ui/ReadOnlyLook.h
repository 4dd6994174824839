#pragma once

class QWidget;

// A box that is only read has the system's button-face colour as its
// background; an editable one keeps the usual one. The rule holds for every
// text input of a window: line edits (the edit field of a combo gives its
// combo the look), multi-line boxes.
namespace ReadOnlyLook {
// Gives the window's inputs their look now and keeps it in step whenever an
// input's read-only state changes. Call it once the window's controls are made.
void follow(QWidget* window);
}
