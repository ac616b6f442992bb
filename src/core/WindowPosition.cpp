#include "core/WindowPosition.h"

#include "core/Database.h"

WindowPosition::WindowPosition(Database& db) : m_db(db) {}

bool WindowPosition::store(QPoint topLeft)
{
    return m_db.executeAll(
        {{QStringLiteral("DELETE FROM window"), {}},
         {QStringLiteral("INSERT INTO window (top,left) VALUES (?,?)"), {topLeft.y(), topLeft.x()}}});
}

std::optional<QPoint> WindowPosition::load() const
{
    const std::optional<RecordSet> rows =
        m_db.select(QStringLiteral("SELECT id,top,left FROM window ORDER BY id DESC LIMIT 1"));
    if (!rows || rows->isEmpty())
        return std::nullopt;
    // A new database's one row (id 1 at 100,100) was never a window's place: every stored position
    // replaces it by a row with a new id.
    const QString id = rows->Field(0, QStringLiteral("id"));
    if (id == QLatin1String("1") && rows->Field(0, QStringLiteral("top")) == QLatin1String("100") &&
        rows->Field(0, QStringLiteral("left")) == QLatin1String("100"))
        return std::nullopt;
    bool topOk = false;
    bool leftOk = false;
    const int top = rows->Field(0, QStringLiteral("top")).toInt(&topOk);
    const int left = rows->Field(0, QStringLiteral("left")).toInt(&leftOk);
    if (!topOk || !leftOk)
        return std::nullopt;
    return QPoint(left, top);
}

std::optional<QPoint> WindowPosition::reachable(const std::optional<QPoint>& stored, const QList<QRect>& screens)
{
    if (!stored)
        return std::nullopt;
    // A point of the title bar, a little inside the window's corner; in 64 bits, as a stored number may
    // be the largest an int holds.
    const qint64 x = qint64(stored->x()) + 40;
    const qint64 y = qint64(stored->y()) + 10;
    for (const QRect& screen : screens) {
        if (x >= screen.left() && x <= screen.right() && y >= screen.top() && y <= screen.bottom())
            return stored;
    }
    return std::nullopt;
}
