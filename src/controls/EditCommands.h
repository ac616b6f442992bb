#pragma once

class QWidget;

// The standard edit commands of the Edit menu, carried out on the control that has the keyboard focus.
enum class EditCommand
{
    Undo,
    Cut,
    Copy,
    Paste,
    Clear,
    SelectAll
};

namespace EditCommands {

// Runs the command on a text control (a line edit, an editable combo box, a plain or rich text area, a
// search field, which knows Cut, Copy, Paste, Clear and Select All).
// False when the control takes no edit commands; a read-only control only copies and selects.
bool run(EditCommand command, QWidget* target);

} // namespace EditCommands
