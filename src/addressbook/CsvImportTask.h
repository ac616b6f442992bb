#pragma once

#include "addressbook/CsvPreviewModel.h"
#include "core/ContactStore.h"
#include "core/CooperativeTask.h"

#include <QString>

#include <functional>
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

    // How long a step stores rows. Its commit then encrypts and writes them and waits for the disk, which
    // takes about as long again, and longer on a busy disk: a step this long keeps the window responsive, and
    // the commits few, whatever the disk's wait.
    static constexpr int sliceMs = 8;
    static constexpr int rowsPerInsert = ContactStore::Inserter::rowsPerInsert;

    [[nodiscard]] int stored() const { return m_stored; }
    [[nodiscard]] int failed() const { return m_failed; }

protected:
    void start() override;
    [[nodiscard]] bool step(const QDeadlineTimer& deadline) override;

private:
    Database& m_db;
    const CsvPreviewModel& m_preview;
    std::function<QString()> m_groupId;
    std::unique_ptr<ContactStore::Inserter> m_inserter;
    int m_next = 0;
    int m_stored = 0;
    int m_failed = 0;
};
