#pragma once

#include "core/ContactStore.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class CsvPreviewModel;
class Database;
class QThread;

// Stores the rows of the import's preview in the address book, in their order, each as a contact of the group set
// last with setGroupId() when its statement runs: choosing another group on the way counts from then on. The storing
// runs on a thread of its own with a connection of its own to the database file, so that no insert, no commit and no
// wait for the disk or for a lock holds up the window's thread; that thread learns of the progress through queued
// calls, and every signal comes on it. A transaction gathers about a quarter of a second of inserts before it is
// committed (each commit waits for the disk), and the last one ends with the rows; a stop commits what the open
// transaction holds and ends there. Another connection of the program that waits to write (the address book, the sent
// log) ends a transaction early and has the lock before the next one begins. A row that cannot be stored is counted,
// and the rows beside it are stored all the same.
class CsvImportTask : public QObject
{
    Q_OBJECT

public:
    // The inserts that a transaction gathers before it is committed, in milliseconds of work.
    static constexpr int batchMs = 250;
    // How long a statement waits at most for a lock that another connection holds; a stop ends the wait at once.
    static constexpr int lockWaitMs = 5000;
    // How often the counter of rows gone through moves, at most, in milliseconds.
    static constexpr int reportMs = 40;
    static constexpr int rowsPerInsert = ContactStore::Inserter::rowsPerInsert;

    // The rows are those the preview holds when Run() is called.
    CsvImportTask(const Database& db, const CsvPreviewModel& preview, QObject* parent = nullptr);
    // Asks the storing to stop and waits for its thread.
    ~CsvImportTask() override;

    // The milliseconds of work per transaction, from the next Run() on: 0 commits every statement.
    void setBatchMs(int ms);
    // The group the rows join, its id as decimal text.
    void setGroupId(const QString& groupId);

    // Starts storing the preview's rows on a thread of its own and returns at once; a running task is not restarted.
    void Run();
    // Asks the storing to end after committing the rows stored so far and returns at once; stopped() follows.
    void Kill();
    // From Run() until finished() or stopped() has been signalled.
    [[nodiscard]] bool isRunning() const { return m_running; }
    [[nodiscard]] bool hasFinished() const { return m_finished; }
    // The rows committed, those that could not be stored, and the commits made, as last reported: rows stored since
    // the last commit are not counted yet.
    [[nodiscard]] int stored() const { return m_done.stored; }
    [[nodiscard]] int failed() const { return m_done.failed; }
    [[nodiscard]] qint64 commits() const { return m_done.commits; }

signals:
    // The storing has gone through so many rows, stored (committed or about to be) or not.
    void progress(int rows);
    // Every row has been handled (not signalled after Kill()).
    void finished();
    // The storing ended early, as Kill() asked; stored() is final.
    void stopped();

private:
    struct Progress
    {
        int handled = 0;
        int stored = 0;
        int failed = 0;
        qint64 commits = 0;
    };
    // The rows of one transaction: stored in it so far, and not stored.
    struct Batch
    {
        int stored = 0;
        int failed = 0;
    };
    // Runs on the storing's thread.
    void store(Database& db, const ContactRows& rows, int msPerBatch);
    // One transaction, begun, from row next on: rows go in until its work is done, another writer waits, a stop is
    // asked or the rows end, and then it is committed. tick() runs after each statement.
    [[nodiscard]] Batch storeBatch(Database& db, ContactStore::Inserter& inserter, const ContactRows& rows, int& next,
                                   int msPerBatch, const std::function<void()>& tick);
    // A statement of count rows from first on. Where it fails, none of them is stored: the rows go in one by one
    // then, as long as the transaction lasts, and only those refused count as not stored.
    static void insertStatement(Database& db, ContactStore::Inserter& inserter, const ContactRows& rows, int first,
                                int count, QByteArrayView group, Batch& batch);
    // An error of the disk rolled the transaction back, and with it every row stored in it.
    static void countRolledBack(Batch& batch);
    // Commits the transaction; one whose commit fails is rolled back, and none of its rows is stored.
    static void commitBatch(Database& db, Batch& batch);
    [[nodiscard]] bool stopAsked() const { return m_stop.load(std::memory_order_relaxed); }
    [[nodiscard]] QByteArray groupId() const;
    // Runs on the window's thread, called from the storing's.
    void report(const Progress& done, bool end);

    const Database& m_db;
    const CsvPreviewModel& m_preview;
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_stop = false;
    mutable QMutex m_groupMutex;
    QByteArray m_groupId = "1";
    int m_batchMs = batchMs;
    Progress m_done;
    bool m_running = false;
    bool m_finished = false;
};
