#include "addressbook/CsvImportTask.h"

#include "core/Database.h"
#include "core/Statement.h"

CsvImportTask::CsvImportTask(Database& db, const CsvPreviewModel& preview, std::function<QString()> groupId,
                             QObject* parent)
    : CooperativeTask(parent, sliceMs), m_db(db), m_preview(preview), m_groupId(std::move(groupId))
{
}

CsvImportTask::~CsvImportTask() = default;

namespace {

QString insertStatement(int rows)
{
    QString sql =
        QStringLiteral("INSERT INTO addressbook (name, first_name, company, phone, group_id) VALUES (?,?,?,?,?)");
    for (int row = 1; row < rows; ++row)
        sql += QStringLiteral(",(?,?,?,?,?)");
    return sql;
}

} // namespace

void CsvImportTask::start()
{
    m_next = 0;
    m_stored = 0;
    m_failed = 0;
    m_insert = std::make_unique<Statement>(m_db.handle(), insertStatement(1));
    m_insertMany = std::make_unique<Statement>(m_db.handle(), insertStatement(rowsPerInsert));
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
    while (m_next < total) {
        const int count = total - m_next >= rowsPerInsert && m_insertMany->isValid() ? rowsPerInsert : 1;
        if (insert(count == 1 ? *m_insert : *m_insertMany, rows, m_next, count, group)) {
            stored += count;
        } else if (count == 1) {
            ++failed;
        } else {
            // A failed statement stores none of its rows: one by one, the rows that can be stored are.
            for (int row = m_next; row < m_next + count; ++row)
                insert(*m_insert, rows, row, 1, group) ? ++stored : ++failed;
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

bool CsvImportTask::insert(Statement& statement, const ContactRows& rows, int first, int count, QByteArrayView group)
{
    // The texts stay where they are until the statement is reset, right after its step.
    constexpr Statement::Copy asTheyLie = Statement::Copy::No;
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        const int row = first + i;
        const int value = i * 5;
        ok = statement.bindUtf8(value + 1, rows.utf8(row, ContactRows::Name), asTheyLie) &&
             statement.bindUtf8(value + 2, rows.utf8(row, ContactRows::FirstName), asTheyLie) &&
             statement.bindUtf8(value + 3, rows.utf8(row, ContactRows::Company), asTheyLie) &&
             statement.bindUtf8(value + 4, rows.utf8(row, ContactRows::Phone), asTheyLie) &&
             statement.bindUtf8(value + 5, group, asTheyLie);
    }
    ok = ok && statement.step() == Statement::Step::Done;
    static_cast<void>(statement.reset());
    return ok;
}
