#pragma once

#include "addressbook/CsvPreviewModel.h"
#include "core/CooperativeTask.h"

#include <QString>

#include <functional>
#include <memory>

class Database;
class Statement;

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

    // How long a step stores rows. Its commit then encrypts and writes them and waits for the disk, which
    // takes about as long again, and longer on a busy disk: a step this long keeps the window responsive, and
    // the commits few, whatever the disk's wait.
    static constexpr int sliceMs = 8;
    // Rows per statement: a statement costs far more than a row (among other things it writes the table's id
    // counter anew), and 32 rows of five values stay far below the database's limit of values per statement.
    static constexpr int rowsPerInsert = 32;

    [[nodiscard]] int stored() const { return m_stored; }
    [[nodiscard]] int failed() const { return m_failed; }

protected:
    void start() override;
    [[nodiscard]] bool step(const QDeadlineTimer& deadline) override;

private:
    // Binds count rows from first, without copying their texts, and runs the statement; whether it stored them.
    [[nodiscard]] static bool insert(Statement& statement, const ContactRows& rows, int first, int count,
                                     QByteArrayView group);

    Database& m_db;
    const CsvPreviewModel& m_preview;
    std::function<QString()> m_groupId;
    // One row, and rowsPerInsert rows at a time.
    std::unique_ptr<Statement> m_insert;
    std::unique_ptr<Statement> m_insertMany;
    int m_next = 0;
    int m_stored = 0;
    int m_failed = 0;
};
