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
// through one prepared statement, committed once per step, so a stop keeps every step stored before it.
class CsvImportTask : public CooperativeTask
{
    Q_OBJECT

public:
    CsvImportTask(Database& db, const CsvPreviewModel& preview, std::function<QString()> groupId,
                  QObject* parent = nullptr);
    ~CsvImportTask() override;

    // Each step's commit waits for the disk; a step of inserts this long keeps the commits few and the window
    // responsive.
    static constexpr int sliceMs = 15;

    [[nodiscard]] int stored() const { return m_stored; }
    [[nodiscard]] int failed() const { return m_failed; }

protected:
    void start() override;
    [[nodiscard]] bool step(const QDeadlineTimer& deadline) override;

private:
    Database& m_db;
    const CsvPreviewModel& m_preview;
    std::function<QString()> m_groupId;
    std::unique_ptr<Statement> m_insert;
    int m_next = 0;
    int m_stored = 0;
    int m_failed = 0;
};
