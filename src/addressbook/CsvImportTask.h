#pragma once

#include "addressbook/CsvPreviewModel.h"
#include "core/ContactStore.h"
#include "core/CooperativeTask.h"

#include <QString>

#include <array>
#include <functional>
#include <limits>
#include <memory>

class Database;

// Stores the rows of the import's preview in the address book, in their order, each as a contact of the
// group that groupId names when it is stored: choosing another group on the way counts from then on. The rows go in
// through prepared statements of many rows each, committed once per step, so a stop keeps every step stored
// before it. A row that cannot be stored is counted, and the rows beside it are stored all the same.
class CsvImportTask : public CooperativeTask
{
    Q_OBJECT

public:
    CsvImportTask(Database& db, const CsvPreviewModel& preview, std::function<QString()> groupId,
                  QObject* parent = nullptr);
    ~CsvImportTask() override;

    // How long a whole step may take, its commit included. A commit encrypts and writes the rows, about as
    // long again as storing them took, and then waits for the disk, a few milliseconds and on a busy disk
    // tens of them. Each step stores as many rows as fit beside its commit, as the last steps measured both:
    // the window stays responsive, and the commits, each one a wait for the disk, stay few.
    static constexpr int turnMs = 25;
    // The rows of the first step, which measures what a row and a commit cost, and the fewest rows of any
    // step, so that a disk slower than a whole turn still sees the import move on.
    static constexpr int firstRows = 1024;
    static constexpr int fewestRows = 256;
    static constexpr int rowsPerInsert = ContactStore::Inserter::rowsPerInsert;

    [[nodiscard]] int stored() const { return m_stored; }
    [[nodiscard]] int failed() const { return m_failed; }

protected:
    void start() override;
    [[nodiscard]] bool step(const QDeadlineTimer& deadline) override;

private:
    // What a commit of so many rows took.
    struct Commit
    {
        int rows = 0;
        qint64 ns = 0;
    };
    // What a commit is expected to cost: a wait of its own and a part per row, in nanoseconds.
    struct CommitCost
    {
        double fixedNs = 0;
        double nsPerRow = 0;
    };
    [[nodiscard]] CommitCost commitCost() const;
    // The nanoseconds of work (rows stored and their part of the commit) that the next step plans.
    [[nodiscard]] static double workNs(const CommitCost& commit);
    // The rows the next step stores, from what the last steps measured.
    [[nodiscard]] int rowsForStep(const CommitCost& commit) const;

    Database& m_db;
    const CsvPreviewModel& m_preview;
    std::function<QString()> m_groupId;
    std::unique_ptr<ContactStore::Inserter> m_inserter;
    int m_next = 0;
    int m_stored = 0;
    int m_failed = 0;
    // What the last step's inserts cost per row (0: no step yet), and the last commits, the newest at
    // m_commitCount - 1 modulo their number.
    double m_insertNsPerRow = 0;
    std::array<Commit, 4> m_commits{};
    size_t m_commitCount = 0;
    double m_cheapestCommitNsPerRow = std::numeric_limits<double>::max();
};
