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
    QElapsedTimer sinceReport;
    sinceReport.start();
    const auto send = [&](bool end) {
        done.handled = next;
        QMetaObject::invokeMethod(
            this, [this, done, end] { report(done, end); }, Qt::QueuedConnection);
        sinceReport.restart();
    };
    // The counter moves on between the commits too.
    const auto tick = [&] {
        if (sinceReport.elapsed() >= reportMs)
            send(false);
    };
    if (db.connect()) {
        db.setLockWait(lockWaitMs, m_stop);
        ContactStore::Inserter inserter(db);
        if (!inserter.isValid())
            next = total;
        while (next < total && !stopAsked()) {
            // A writer that ended the last transaction early has the lock before this connection takes it again.
            db.letWaitingWritersIn();
            // The write lock is taken at the start: a reader of the window's connection is never waited for
            // half-way, and a writer that holds the lock is waited for here.
            if (!db.beginWriting())
                break;
            const Batch batch = storeBatch(db, inserter, rows, next, msPerBatch, tick);
            done.stored += batch.stored;
            done.failed += batch.failed;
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

CsvImportTask::Batch CsvImportTask::storeBatch(Database& db, ContactStore::Inserter& inserter, const ContactRows& rows,
                                               int& next, int msPerBatch, const std::function<void()>& tick)
{
    const int total = rows.size();
    QElapsedTimer clock;
    clock.start();
    Batch batch;
    do {
        const int count = total - next >= rowsPerInsert && inserter.canInsertMany() ? rowsPerInsert : 1;
        insertStatement(db, inserter, rows, next, count, groupId(), batch);
        next += count;
        if (!db.inTransaction()) {
            countRolledBack(batch);
            return batch;
        }
        tick();
    } while (next < total && !stopAsked() && clock.elapsed() < msPerBatch && !db.writerWaiting());
    commitBatch(db, batch);
    return batch;
}

void CsvImportTask::insertStatement(Database& db, ContactStore::Inserter& inserter, const ContactRows& rows, int first,
                                    int count, QByteArrayView group, Batch& batch)
{
    if (inserter.insert(rows, first, count, group)) {
        batch.stored += count;
        return;
    }
    if (count == 1) {
        ++batch.failed;
        return;
    }
    int tried = 0;
    for (; tried < count && db.inTransaction(); ++tried)
        inserter.insert(rows, first + tried, 1, group) ? ++batch.stored : ++batch.failed;
    batch.failed += count - tried;
}

void CsvImportTask::countRolledBack(Batch& batch)
{
    batch.failed += batch.stored;
    batch.stored = 0;
}

void CsvImportTask::commitBatch(Database& db, Batch& batch)
{
    if (db.commit())
        return;
    db.rollback();
    countRolledBack(batch);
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
