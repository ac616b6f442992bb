#pragma once

#include <QImage>
#include <QString>

// The delivery status of a sent message as the column status of the table sent holds it: the codes
// 100 to 105, each with its picture and its text. A code counts only when the whole text equals it.
namespace DeliveryStatus {

// The text shown for the code; empty for any other value.
[[nodiscard]] QString text(const QString& status);
// The row picture of the code, 16 pixels square; a null image for any other value.
[[nodiscard]] QImage picture(const QString& status);

} // namespace DeliveryStatus
