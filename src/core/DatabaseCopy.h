#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Database;

// Copies the program's tables from one database into a new, empty one. The new tables come from the
// program's own statements for the source's version, never from the SQL text stored in the source;
// the columns both sides have are copied by name, each value bound exactly as it is stored, and the
// autoincrement counters follow. Whatever else the source holds (its constraints, triggers, views,
// further tables and columns) stays behind.
class DatabaseCopy
{
public:
    // progress is called now and then while rows are copied, as a sign of life.
    explicit DatabaseCopy(std::function<void()> progress = {});
    ~DatabaseCopy();

    // Checks the source and copies it into target, which must hold no table yet; on failure target
    // may hold a part and must be thrown away.
    [[nodiscard]] bool copy(Database& source, Database& target);

    // What went wrong last, for the log.
    [[nodiscard]] const QString& lastError() const { return m_error; }

private:
    struct SourceTables
    {
        // Each known table of the source by the program's name for it, as the source spells it.
        QStringList programNames;
        QStringList sourceNames;
        bool hasSequence = false;
    };

    [[nodiscard]] std::optional<SourceTables> readTables(Database& source);
    [[nodiscard]] bool copyTable(Database& source, const QString& sourceName, Database& target, const QString& name);
    [[nodiscard]] bool copyCounters(Database& source, Database& target, const QStringList& copied);
    void reportProgress();
    bool fail(const QString& what);
    bool fail(const QString& what, int code, const QString& message);
    bool fail(const QString& what, const Database& db);

    std::function<void()> m_progress;
    QString m_error;
};
