#include "addressbook/CsvImportTask.h"

#include "core/Database.h"
#include "core/Statement.h"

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
    m_insert = std::make_unique<Statement>(
        m_db.handle(),
        QStringLiteral("INSERT INTO addressbook (name, first_name, company, phone, group_id) VALUES (?,?,?,?,?)"));
}

bool CsvImportTask::step(const QDeadlineTimer& deadline)
{
    const int total = m_preview.size();
    if (!m_insert->isValid()) {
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
    const int first = m_next;
    while (m_next < total) {
        const int row = m_next++;
        const bool ok = m_insert->bindUtf8(1, rows.utf8(row, ContactRows::Name)) &&
                        m_insert->bindUtf8(2, rows.utf8(row, ContactRows::FirstName)) &&
                        m_insert->bindUtf8(3, rows.utf8(row, ContactRows::Company)) &&
                        m_insert->bindUtf8(4, rows.utf8(row, ContactRows::Phone)) && m_insert->bindUtf8(5, group) &&
                        m_insert->step() == Statement::Step::Done;
        static_cast<void>(m_insert->reset());
        ok ? ++stored : ++failed;
        if ((m_next - first) % 32 == 0 && deadline.hasExpired())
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
