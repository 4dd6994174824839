#pragma once

class IClipboard;
class IFileDialog;
class IMessageBox;
class IMouseCursor;
class IShell;

// The screen services the component talks to. The plug-in installs the
// widget versions; tests install scripted ones.
struct UiServices {
    IMessageBox* messageBox = nullptr;
    IMouseCursor* cursor = nullptr;
    IFileDialog* fileDialog = nullptr;
    IClipboard* clipboard = nullptr;
    IShell* shell = nullptr;
};
