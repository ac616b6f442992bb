#pragma once

#include <QIcon>
#include <QImage>

// The small pictures of the buttons that add, remove and edit list rows, drawn by the program and kept
// for the run under their file names: "add_icon.png", "remove_icon.png" and "edit_icon.png".
namespace ListEditPictures {

[[nodiscard]] QImage add_icon();
[[nodiscard]] QImage remove_icon();
[[nodiscard]] QImage edit_icon();

// The picture as a button icon.
[[nodiscard]] QIcon icon(const QImage& picture);

} // namespace ListEditPictures
