#include "addressbook/CsvColumnsTask.h"

#include "addressbook/CsvLineReader.h"
#include "addressbook/CsvText.h"

CsvColumnsTask::CsvColumnsTask(ImportColumnsModel& columns, QObject* parent)
    : CooperativeTask(parent), m_columns(columns)
{
}

CsvColumnsTask::~CsvColumnsTask() = default;

void CsvColumnsTask::start()
{
    m_fields.clear();
    m_listed = 0;
    CsvLineReader reader(format.encoding);
    m_readable = reader.open(format.path);
    if (!m_readable)
        return;
    const std::optional<QString> line = reader.readLine();
    m_readable = !reader.failed();
    if (line)
        m_fields = CsvText::splitFields(CsvText::removeQualifier(*line, format.qualifier), format.delimiter);
}

bool CsvColumnsTask::step(const QDeadlineTimer& deadline)
{
    // A first line of very many fields is listed a part at a time.
    std::vector<ImportColumnsModel::Column> batch;
    while (m_listed < m_fields.size()) {
        batch.push_back({m_listed + 1, m_fields.at(m_listed)});
        ++m_listed;
        if (batch.size() % 256 == 0 && deadline.hasExpired())
            break;
    }
    m_columns.append(std::move(batch));
    return m_listed >= m_fields.size();
}
