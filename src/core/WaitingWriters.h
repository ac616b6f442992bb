#pragma once

#include <QString>

#include <atomic>
#include <memory>

// How many connections of this process wait for the write lock of a database file, per file. SQLite keeps no queue
// for its lock: a connection that writes for long and takes the lock again right after each commit would keep every
// other writer waiting until it gives up. Such a connection looks at this count after each statement and, while
// someone waits, commits and lets them in before it takes the lock again.
class WaitingWriters
{
public:
    // The count for the file at that path, the same for every connection to that file while any holds it.
    [[nodiscard]] static std::shared_ptr<std::atomic<int>> of(const QString& path);
};
