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
    static_cast<void>(reader.open(format.path));
    const std::optional<QString> line = reader.readLine();
    m_failure = reader.failure();
    if (!line || m_failure != CsvLineReader::Failure::None)
        return;
    const QString prepared = CsvText::removeQualifier(*line, format.qualifier);
    // Counted before anything is split: a line of millions of fields would else cost millions of texts.
    if (prepared.count(format.delimiter) >= maxColumns) {
        m_failure = CsvLineReader::Failure::TooManyFields;
        return;
    }
    m_fields = CsvText::splitFields(prepared, format.delimiter);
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
