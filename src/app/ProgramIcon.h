#pragma once

#include <QIcon>
#include <QImage>

#include <array>

// The program's icon, drawn by the program: a white speech bubble with the dots of a message being written,
// on a blue rounded square, as in the setup assistant's picture. The windows carry it; the same drawing,
// written as files at build time, is what the desktop's menus show.
namespace ProgramIcon {

// The sizes the freedesktop icon theme keeps and menus, panels and task switchers ask for.
inline constexpr std::array<int, 8> sizes{16, 22, 24, 32, 48, 64, 128, 256};

// The icon drawn for side by side pixels, transparent around the square.
[[nodiscard]] QImage image(int side);

// The icon in every size of sizes.
[[nodiscard]] QIcon icon();

} // namespace ProgramIcon
