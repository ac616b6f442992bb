#include "addressbook/CsvImportTask.h"

#include "addressbook/CsvPreviewModel.h"
#include "core/Database.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QThread>

CsvImportTask::CsvImportTask(const Database& db, const CsvPreviewModel& preview, QObject* parent)
    : QObject(parent), m_db(db), m_preview(preview)
{
}

CsvImportTask::~CsvImportTask()
{
    if (!m_thread)
        return;
    // Only where the window goes without being closed: a close waits for stopped() instead.
    m_stop = true;
    m_thread->wait();
}

void CsvImportTask::setBatchMs(int ms)
{
    m_batchMs = ms;
}

void CsvImportTask::setGroupId(const QString& groupId)
{
    const QMutexLocker lock(&m_groupMutex);
    m_groupId = groupId.toUtf8();
}

QByteArray CsvImportTask::groupId() const
{
    const QMutexLocker lock(&m_groupMutex);
    return m_groupId;
}

void CsvImportTask::Run()
{
    if (m_running)
        return;
    // The thread of an earlier run has ended: it reported so.
    if (m_thread)
        m_thread->wait();
    m_running = true;
    m_finished = false;
    m_done = {};
    m_stop = false;
    // The thread takes a copy of the rows, which shares them with the preview without copying them, and a database of
    // its own; the connection is made on the thread, since making it reads the file.
    std::shared_ptr<Database> db = m_db.another();
    m_thread.reset(
        QThread::create([this, db, rows = m_preview.rows(), batch = m_batchMs] { store(*db, rows, batch); }));
    m_thread->setObjectName(QStringLiteral("CsvImport"));
    m_thread->start();
}

void CsvImportTask::Kill()
{
    m_stop = true;
}

void CsvImportTask::store(Database& db, const ContactRows& rows, int msPerBatch)
{
    const int total = rows.size();
    Progress done;
    int next = 0;
    const auto stopAsked = [this] { return m_stop.load(std::memory_order_relaxed); };
    QElapsedTimer sinceReport;
    sinceReport.start();
    const auto send = [&](bool end) {
        done.handled = next;
        QMetaObject::invokeMethod(
            this, [this, done, end] { report(done, end); }, Qt::QueuedConnection);
        sinceReport.restart();
    };
    if (db.connect()) {
        db.setLockWait(lockWaitMs, m_stop);
        ContactStore::Inserter inserter(db);
        if (!inserter.isValid())
            next = total;
        while (next < total && !stopAsked()) {
            // The write lock is taken at the start: a reader of the window's connection is never waited for
            // half-way, and a writer that holds the lock is waited for here.
            if (!db.beginWriting())
                break;
            QElapsedTimer clock;
            clock.start();
            int stored = 0;
            int failed = 0;
            do {
                const QByteArray group = groupId();
                const int count = total - next >= rowsPerInsert && inserter.canInsertMany() ? rowsPerInsert : 1;
                int tried = count;
                if (inserter.insert(rows, next, count, group)) {
                    stored += count;
                } else if (count == 1) {
                    ++failed;
                } else {
                    // A failed statement stores none of its rows: one by one, the rows that can be stored are.
                    for (tried = 0; tried < count && db.inTransaction(); ++tried)
                        inserter.insert(rows, next + tried, 1, group) ? ++stored : ++failed;
                    failed += count - tried;
                }
                next += count;
                if (!db.inTransaction()) {
                    // An error of the disk rolled the transaction back, and with it the rows stored in it.
                    failed += stored;
                    stored = 0;
                    break;
                }
                // The counter moves on between the commits too.
                if (sinceReport.elapsed() >= reportMs)
                    send(false);
            } while (next < total && !stopAsked() && clock.elapsed() < msPerBatch);
            if (db.inTransaction() && !db.commit()) {
                db.rollback();
                failed += stored;
                stored = 0;
            }
            done.stored += stored;
            done.failed += failed;
            done.commits = db.commits();
            if (next < total)
                send(false);
        }
        db.close();
    }
    // Rows never tried (no connection, no lock, a file that cannot be written) are rows not stored; after a stop
    // they are no failure.
    if (!stopAsked()) {
        done.failed += total - next;
        next = total;
    }
    send(true);
}

void CsvImportTask::report(const Progress& done, bool end)
{
    m_done = done;
    emit progress(done.handled);
    if (!end)
        return;
    m_running = false;
    if (m_stop) {
        emit stopped();
        return;
    }
    m_finished = true;
    emit finished();
}
