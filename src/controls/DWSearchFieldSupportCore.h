#pragma once

#include <QImage>

// The search field's three pictures, shared by every field for the whole run. The project draws the
// picture files itself; each mask is black where its picture shows and white where it is transparent.
namespace DWSearchFieldSupportCore {

// Prepares the pictures; only the first call of a run does the work.
void Init();
[[nodiscard]] bool isInited();

// Three rows of 31 pixels (disabled, enabled, focused): left cap x 0-13, middle column x 15, right cap x 16-29.
[[nodiscard]] QImage SearchWellImage();
// The magnifier with its pull-down arrow, 19 x 14, in three rows (disabled, enabled, focused).
[[nodiscard]] QImage SearchPulldownImage();
// The cancel icon, 13 x 13, normal at x 0, hover at x 13, pressed at x 26.
[[nodiscard]] QImage StopIcon();

// picture with the transparency of mask (same size; black shows, white hides).
[[nodiscard]] QImage masked(const QImage& picture, const QImage& mask);

} // namespace DWSearchFieldSupportCore
