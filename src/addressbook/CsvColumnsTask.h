#pragma once

#include "addressbook/CsvFormat.h"
#include "addressbook/ImportColumnsModel.h"
#include "core/CooperativeTask.h"

#include <QStringList>

// Lists the columns of an import file from its first line: one row per field, numbered from 1. An empty first
// line lists none.
class CsvColumnsTask : public CooperativeTask
{
    Q_OBJECT

public:
    CsvColumnsTask(ImportColumnsModel& columns, QObject* parent = nullptr);
    ~CsvColumnsTask() override;

    // The file and how to read it; taken when the task starts.
    CsvFormat format;

    // Whether the file could be read; false once the task found it unreadable.
    [[nodiscard]] bool readable() const { return m_readable; }

protected:
    void start() override;
    [[nodiscard]] bool step(const QDeadlineTimer& deadline) override;

private:
    ImportColumnsModel& m_columns;
    QStringList m_fields;
    int m_listed = 0;
    bool m_readable = true;
};
