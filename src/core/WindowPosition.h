#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

class Database;

// The main window's place on the screen, kept in the table window as its one row (top, left).
class WindowPosition
{
public:
    explicit WindowPosition(Database& db);

    // Replaces every row by one with the position, in one transaction: a failure keeps the old row.
    [[nodiscard]] bool store(QPoint topLeft);

    // The stored position; nothing when the table cannot be read, holds no usable row, or holds only the
    // row a new database starts with.
    [[nodiscard]] std::optional<QPoint> load() const;

    // The stored position when the window's title bar would lie on one of the screens (their geometries),
    // so that the user can reach it; nothing otherwise. Any stored number is safe, the largest included.
    [[nodiscard]] static std::optional<QPoint> reachable(const std::optional<QPoint>& stored,
                                                         const QList<QRect>& screens);

private:
    Database& m_db;
};
