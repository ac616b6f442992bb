#pragma once

#include <QImage>

// The icons of the small buttons under the editable lists: add a row, remove a row, and the edit-mode
// toggle. Drawn by the program, 16 pixels square on a transparent ground, kept under their file names.
namespace ListIcons {

[[nodiscard]] QImage add_icon();
[[nodiscard]] QImage remove_icon();
[[nodiscard]] QImage edit_icon();

} // namespace ListIcons
