#pragma once

#include <QImage>

// The setup assistant's picture column, drawn by the program once and kept for the run under the name
// "logo.png".
namespace AssistantLogo {

// 180 by 390 pixels: the program's name under a speech bubble on a blue ground.
[[nodiscard]] QImage logo();

} // namespace AssistantLogo
