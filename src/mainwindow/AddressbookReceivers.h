#pragma once

#include "mainwindow/ReceiverRows.h"

class Database;

// Reads the receiver box's rows from the address book: one row per contact, in the order the table
// gives them (the order in which the contacts were added), every group, no filter.
namespace AddressbookReceivers {

// The rows; none when the statement fails, which is reported nowhere.
[[nodiscard]] ReceiverRows read(Database& db);

} // namespace AddressbookReceivers
