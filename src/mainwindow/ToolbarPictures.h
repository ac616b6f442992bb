#pragma once

#include <QImage>

// The toolbar's icons, drawn by the program: 64 pixels square on a transparent ground.
namespace ToolbarPictures {

[[nodiscard]] QImage addressbook();
[[nodiscard]] QImage vorlage();
[[nodiscard]] QImage sent();
[[nodiscard]] QImage settings();
[[nodiscard]] QImage exit();

} // namespace ToolbarPictures
