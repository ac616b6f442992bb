#pragma once

#include <QImage>
#include <QString>

// Pictures that the program draws itself, kept under their file names for the whole run. The first
// request of a name draws it; later requests return the same image.
namespace Pictures {

using DrawFunction = QImage (*)();

// The picture of that name, drawn by draw on first use.
[[nodiscard]] QImage get(const QString& name, DrawFunction draw);

// A fully transparent image to draw a picture on, with premultiplied alpha.
[[nodiscard]] QImage transparent(int width, int height);

} // namespace Pictures
