#include "core/WaitingWriters.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

std::shared_ptr<std::atomic<int>> WaitingWriters::of(const QString& path)
{
    // Connections are made on several threads.
    static QMutex mutex;
    static QHash<QString, std::weak_ptr<std::atomic<int>>> counts;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString file = canonical.isEmpty() ? path : canonical;
    const QMutexLocker lock(&mutex);
    // Files no connection holds any more are forgotten on the way.
    for (auto it = counts.begin(); it != counts.end();)
        it = it.value().expired() ? counts.erase(it) : std::next(it);
    std::weak_ptr<std::atomic<int>>& entry = counts[file];
    std::shared_ptr<std::atomic<int>> count = entry.lock();
    if (!count) {
        count = std::make_shared<std::atomic<int>>(0);
        entry = count;
    }
    return count;
}
