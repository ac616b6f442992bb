#pragma once

#include <QString>

#include <functional>

class Database;

// Kills the crash helper (CrashHelper) with SIGKILL at many points of its work and checks what it leaves after
// each kill. The first run measures how long one round of the work takes; each later run is killed a little
// further into its first round, so that the kills fall on every part of it. The helper's process group is
// killed with it: a restore's check dies as well.
namespace CrashRunner {

// Runs the helper kills + 1 times on folder and calls check after each kill (with the run's number from 0).
// Stops at the first failure of the helper or of check.
void run(const char* work, const QString& folder, int kills, const std::function<void(int)>& check);

// What must hold for the live database after any kill: it opens with the key, PRAGMA integrity_check says
// "ok", and the settings row is there. Adds a test failure otherwise.
void expectSoundDatabase(Database& db);

} // namespace CrashRunner
