#include "addressbook/CsvImportTask.h"

#include "core/Database.h"

CsvImportTask::CsvImportTask(Database& db, const CsvPreviewModel& preview, std::function<QString()> groupId,
                             QObject* parent)
    : CooperativeTask(parent, sliceMs), m_db(db), m_preview(preview), m_groupId(std::move(groupId))
{
}

CsvImportTask::~CsvImportTask() = default;

void CsvImportTask::start()
{
    m_next = 0;
    m_stored = 0;
    m_failed = 0;
    m_inserter = std::make_unique<ContactStore::Inserter>(m_db);
}

bool CsvImportTask::step(const QDeadlineTimer& deadline)
{
    const int total = m_preview.size();
    if (!m_inserter->isValid()) {
        m_failed += total - m_next;
        m_next = total;
        return true;
    }
    // One transaction per step: nothing else runs on the database while it is open. Nothing else runs at all
    // during a step, so the group chosen when it starts is the group of each row it stores.
    const bool transaction = m_db.begin();
    const QByteArray group = m_groupId().toUtf8();
    const ContactRows& rows = m_preview.rows();
    int stored = 0;
    int failed = 0;
    while (m_next < total) {
        const int count = total - m_next >= rowsPerInsert && m_inserter->canInsertMany() ? rowsPerInsert : 1;
        if (m_inserter->insert(rows, m_next, count, group)) {
            stored += count;
        } else if (count == 1) {
            ++failed;
        } else {
            // A failed statement stores none of its rows: one by one, the rows that can be stored are.
            for (int row = m_next; row < m_next + count; ++row)
                m_inserter->insert(rows, row, 1, group) ? ++stored : ++failed;
        }
        m_next += count;
        if (deadline.hasExpired())
            break;
    }
    if (transaction && !m_db.commit()) {
        m_db.rollback();
        // Nothing of this step was kept.
        failed += stored;
        stored = 0;
    }
    m_stored += stored;
    m_failed += failed;
    return m_next >= total;
}
