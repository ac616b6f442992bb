#pragma once

#include "addressbook/CsvFormat.h"
#include "addressbook/CsvLineReader.h"
#include "addressbook/ImportColumnsModel.h"
#include "core/CooperativeTask.h"

#include <QStringList>

// Lists the columns of an import file from its first line: one row per field, numbered from 1. An empty first
// line lists none; a first line of more than maxColumns fields is refused.
class CsvColumnsTask : public CooperativeTask
{
    Q_OBJECT

public:
    // Far more than any list of contacts has, few enough to list at once.
    static constexpr int maxColumns = 10000;

    CsvColumnsTask(ImportColumnsModel& columns, QObject* parent = nullptr);
    ~CsvColumnsTask() override;

    // The file and how to read it; taken when the task starts.
    CsvFormat format;

    // Whether the file could be read; false once the task found it unreadable.
    [[nodiscard]] bool readable() const { return m_failure == CsvLineReader::Failure::None; }
    // Why it was not.
    [[nodiscard]] CsvLineReader::Failure failure() const { return m_failure; }

protected:
    void start() override;
    [[nodiscard]] bool step(const QDeadlineTimer& deadline) override;

private:
    ImportColumnsModel& m_columns;
    QStringList m_fields;
    int m_listed = 0;
    CsvLineReader::Failure m_failure = CsvLineReader::Failure::None;
};
