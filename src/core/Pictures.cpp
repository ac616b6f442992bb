/*
 * Keeps drawn pictures in a cache keyed by name alone, so a later request for a name ignores its
 * draw function.
 */
#include "core/Pictures.h"

#include <QHash>

namespace Pictures {

QImage get(const QString& name, DrawFunction draw)
{
    static QHash<QString, QImage> cache;
    auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    // Without a draw function a null image is cached, and the name keeps it.
    QImage image = draw != nullptr ? draw() : QImage();
    cache.insert(name, image);
    return image;
}

QImage transparent(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with uninitialised pixels.
    image.fill(Qt::transparent);
    return image;
}

} // namespace Pictures
