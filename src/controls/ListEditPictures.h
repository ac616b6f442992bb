#pragma once

#include "controls/DesignLayout.h"

#include <QImage>
#include <QRect>
#include <QString>

class QToolButton;
class QWidget;

// The small pictures of the buttons that add, remove and edit list rows, drawn by the program and kept
// for the run under their file names: "add_icon.png", "remove_icon.png" and "edit_icon.png".
namespace ListEditPictures {

[[nodiscard]] QImage add_icon();
[[nodiscard]] QImage remove_icon();
[[nodiscard]] QImage edit_icon();

// What a button under a list does to its rows.
enum class Action
{
    Add,
    Remove,
    Edit,
};

// Makes a button in parent with its object name, placed by layout at design, that shows the action's picture,
// takes no focus from the list it edits and has no caption, so a screen reader reads the action's name.
[[nodiscard]] QToolButton*
addButton(DesignLayout& layout, QWidget* parent, const QString& name, QRect design, Action action,
          DesignLayout::Locks locks = DesignLayout::Locks(DesignLayout::Lock::Left) | DesignLayout::Lock::Top);

} // namespace ListEditPictures
