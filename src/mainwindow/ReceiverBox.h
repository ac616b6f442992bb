#pragma once

#include "core/ReceiverRows.h"

#include <QStringList>

class QComboBox;

// The receiver box: an editable combo box whose rows come from a ReceiverListModel, whose typed text
// is completed in place from the rows, and where Return adds no row.
namespace ReceiverBox {

// Makes box a receiver box; run once, on an empty box.
void prepare(QComboBox& box);
// Replaces every row, selects none, and keeps the text and the cursor as they were. The box raises no
// signal, since its text does not change.
void setRows(QComboBox& box, ReceiverRows rows);
[[nodiscard]] QStringList rows(const QComboBox& box);

} // namespace ReceiverBox
