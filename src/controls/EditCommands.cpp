#include "controls/EditCommands.h"

#include "controls/DWSearchField.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool changes(EditCommand command)
{
    return command == EditCommand::Undo || command == EditCommand::Cut || command == EditCommand::Paste ||
           command == EditCommand::Clear;
}

// Line edits and text areas share these operations without a common base class that has them; only
// deleting the selection differs.
template <typename Control, typename ClearSelection>
bool runOn(EditCommand command, Control& control, ClearSelection clearSelection)
{
    if (control.isReadOnly() && changes(command))
        return true;
    switch (command) {
    case EditCommand::Undo:
        control.undo();
        break;
    case EditCommand::Cut:
        control.cut();
        break;
    case EditCommand::Copy:
        control.copy();
        break;
    case EditCommand::Paste:
        control.paste();
        break;
    case EditCommand::Clear:
        clearSelection(control);
        break;
    case EditCommand::SelectAll:
        control.selectAll();
        break;
    }
    return true;
}

bool runOnLineEdit(EditCommand command, QLineEdit& field)
{
    // del() would take the character after the cursor when nothing is selected.
    return runOn(command, field, [](QLineEdit& f) {
        if (f.hasSelectedText())
            f.del();
    });
}

template <typename Area> bool runOnTextArea(EditCommand command, Area& area)
{
    return runOn(command, area, [](Area& a) { a.textCursor().removeSelectedText(); });
}

// The search field draws its own text and answers the five commands that its Edit menu hooks know.
bool runOnSearchField(EditCommand command, DWSearchField& field)
{
    switch (command) {
    case EditCommand::Cut:
        field._EditCut_Action();
        return true;
    case EditCommand::Copy:
        field._EditCopy_Action();
        return true;
    case EditCommand::Paste:
        field._EditPaste_Action();
        return true;
    case EditCommand::Clear:
        field._EditClear_Action();
        return true;
    case EditCommand::SelectAll:
        field._EditSelectAll_Action();
        return true;
    case EditCommand::Undo:
        break;
    }
    return false;
}

} // namespace

namespace EditCommands {

bool run(EditCommand command, QWidget* target)
{
    if (target == nullptr)
        return false;
    if (auto* field = qobject_cast<QLineEdit*>(target))
        return runOnLineEdit(command, *field);
    if (auto* box = qobject_cast<QComboBox*>(target))
        return box->lineEdit() != nullptr && runOnLineEdit(command, *box->lineEdit());
    if (auto* area = qobject_cast<QPlainTextEdit*>(target))
        return runOnTextArea(command, *area);
    if (auto* area = qobject_cast<QTextEdit*>(target))
        return runOnTextArea(command, *area);
    if (auto* field = qobject_cast<DWSearchField*>(target))
        return runOnSearchField(command, *field);
    return false;
}

} // namespace EditCommands
