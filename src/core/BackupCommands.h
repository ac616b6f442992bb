#pragma once

class App;

// The main window's commands "Backup sichern" and "Backup wiederherstellen": their dialogs,
// question, messages and the quit after a restore. Both return true, the sign that the menu command
// was handled.
namespace BackupCommands {

// Asks where to, writes the backup and says whether it worked.
bool backup(App& app);

// Asks for the administrator password when one is set, then for the backup file and a confirmation;
// replaces the database by the backup and ends the program. A failure keeps the database as it was.
bool restore(App& app);

} // namespace BackupCommands
