#pragma once

#include <QPoint>

#include <optional>

class Database;

// The main window's place on the screen, kept in the table window as its one row (top, left).
namespace WindowPosition {

// Replaces every row by one with the position, in one transaction: a failure keeps the old row.
[[nodiscard]] bool store(Database& db, QPoint topLeft);

// The stored position; nothing when the table cannot be read, holds no usable row, or holds only the
// row a new database starts with.
[[nodiscard]] std::optional<QPoint> load(Database& db);

} // namespace WindowPosition
