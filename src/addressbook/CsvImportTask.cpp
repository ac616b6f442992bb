#include "addressbook/CsvImportTask.h"

#include "core/Database.h"

#include <QElapsedTimer>

#include <algorithm>
#include <limits>

CsvImportTask::CsvImportTask(Database& db, const CsvPreviewModel& preview, std::function<QString()> groupId,
                             QObject* parent)
    : CooperativeTask(parent, turnMs), m_db(db), m_preview(preview), m_groupId(std::move(groupId))
{
}

CsvImportTask::~CsvImportTask() = default;

void CsvImportTask::start()
{
    m_next = 0;
    m_stored = 0;
    m_failed = 0;
    m_insertNsPerRow = 0;
    m_commits.fill({});
    m_commitCount = 0;
    m_cheapestCommitNsPerRow = std::numeric_limits<double>::max();
    m_inserter = std::make_unique<ContactStore::Inserter>(m_db);
}

CsvImportTask::CommitCost CsvImportTask::commitCost() const
{
    const size_t known = std::min(m_commitCount, m_commits.size());
    if (known == 0)
        return {};
    // The part per row is work of the processor (encrypting and writing pages), about as much as storing the
    // row: the cheapest per row of the commits so far, whose own wait makes it a little dearer than it is, and
    // never more than twice the storing. Taken from small commits alone it would hold their wait, and plan ever
    // smaller steps.
    CommitCost cost{0, std::min(m_cheapestCommitNsPerRow, 2 * m_insertNsPerRow)};
    // The wait: the longest that the last few commits took beyond their rows, so that one slow wait for the
    // disk makes the next steps careful too.
    for (size_t back = 1; back <= known; ++back) {
        const Commit& commit = m_commits[(m_commitCount - back) % m_commits.size()];
        cost.fixedNs = std::max(cost.fixedNs, static_cast<double>(commit.ns) - cost.nsPerRow * commit.rows);
    }
    return cost;
}

double CsvImportTask::workNs(const CommitCost& commit)
{
    // A disk whose wait alone takes most of a turn makes the turn longer anyway: each of its commits then
    // carries at least half a turn of work, or the import would crawl from wait to wait.
    const double turnNs = turnMs * 1e6;
    return std::max(turnNs - commit.fixedNs, turnNs / 2);
}

int CsvImportTask::rowsForStep(const CommitCost& commit) const
{
    if (m_commitCount == 0 || m_insertNsPerRow <= 0)
        return firstRows;
    const double rows = workNs(commit) / (m_insertNsPerRow + commit.nsPerRow);
    return std::max(fewestRows, static_cast<int>(std::min(rows, 1e9)));
}

bool CsvImportTask::step(const QDeadlineTimer& deadline)
{
    const int total = m_preview.size();
    if (!m_inserter->isValid()) {
        m_failed += total - m_next;
        m_next = total;
        return true;
    }
    QElapsedTimer clock;
    clock.start();
    const CommitCost commit = commitCost();
    const int planned = rowsForStep(commit);
    const int end = total - m_next > planned ? m_next + planned : total;
    const int first = m_next;
    // One transaction per step: nothing else runs on the database while it is open. Nothing else runs at all
    // during a step, so the group chosen when it starts is the group of each row it stores.
    const bool transaction = m_db.begin();
    const QByteArray group = m_groupId().toUtf8();
    const ContactRows& rows = m_preview.rows();
    int stored = 0;
    int failed = 0;
    while (m_next < end) {
        const int count = end - m_next >= rowsPerInsert && m_inserter->canInsertMany() ? rowsPerInsert : 1;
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
        // The inserts end early when they run slower than planned (the machine is busy), leaving the turn
        // room for the commit of the rows stored so far.
        const double commitOfRowsNs = commit.nsPerRow * (m_next - first);
        if (m_next - first >= fewestRows &&
            static_cast<double>(deadline.remainingTimeNSecs()) <= commit.fixedNs + commitOfRowsNs &&
            static_cast<double>(clock.nsecsElapsed()) + commitOfRowsNs >= workNs(commit))
            break;
    }
    const qint64 insertedNs = clock.nsecsElapsed();
    if (transaction && !m_db.commit()) {
        m_db.rollback();
        // Nothing of this step was kept.
        failed += stored;
        stored = 0;
    }
    const int done = m_next - first;
    if (done > 0) {
        m_insertNsPerRow = static_cast<double>(insertedNs) / done;
        const qint64 commitNs = clock.nsecsElapsed() - insertedNs;
        m_commits[m_commitCount % m_commits.size()] = {done, commitNs};
        m_cheapestCommitNsPerRow = std::min(m_cheapestCommitNsPerRow, static_cast<double>(commitNs) / done);
        ++m_commitCount;
    }
    m_stored += stored;
    m_failed += failed;
    return m_next >= total;
}
