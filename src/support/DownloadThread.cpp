/*
 * Streams one HTTP answer into a part file and renames it when the answer is complete and
 * acceptable. Run() opens the file and hands it to a request, whose signals come back through the
 * transfer handlers. A failure, a success, a refused start and stop() all report through finish(),
 * where m_running lets only the first of them through. The reply writes straight into m_file, so
 * the file has to stay open and alive as long as the reply does.
 */
#include "support/DownloadThread.h"

#include "platform/HttpClient.h"
#include "platform/HttpReply.h"
#include "support/DownloadAddress.h"
#include "support/DownloadFileName.h"

#include <QDir>
#include <QTimer>

#include <cstdio>

DownloadThread::DownloadThread(const QString& url, const QString& folder, int listindex, QObject* parent)
    : DownloadThread(url, folder, listindex, Limits(), parent)
{
}

DownloadThread::DownloadThread(const QString& url, const QString& folder, int listindex, const Limits& limits,
                               QObject* parent)
    : QObject(parent), m_url(url), m_folder(folder), m_listindex(listindex), m_limits(limits)
{
}

DownloadThread::~DownloadThread()
{
    // Destroying a running task frees the reply and closes the file, but emits neither rowChanged
    // nor ended.
    if (m_running)
        release();
}

QString DownloadThread::targetPath() const
{
    return QDir(m_folder).filePath(DownloadFileName::fromAddress(m_url));
}

void DownloadThread::Run()
{
    Q_ASSERT(!m_running);
    m_running = true;
    m_size = 0;
    // m_running stays true until the timer fires. A stop() in between therefore reports Cancelled,
    // and the late finish() returns without a second report.
    const auto refuse = [this] {
        // Reported from the event loop, like the end of every transfer that got going.
        QTimer::singleShot(0, this, [this] { finish(Outcome::Failed, failedText()); });
    };
    if (!DownloadAddress::isAllowed(m_url) || m_folder.isEmpty() || !QDir().mkpath(m_folder))
        return refuse();
    // A leftover part file, or a link in its place, goes first: the new one is always a fresh file.
    m_file.setFileName(targetPath() + DownloadFileName::partSuffix());
    QFile::remove(m_file.fileName());
    // NewOnly makes the open fail if the name still exists, so a leftover that could not be
    // removed refuses the task instead of being written into.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return refuse();

    HttpRequest request;
    request.url = m_url.toUtf8();
    request.protocols = DownloadAddress::protocols(m_url);
    request.maxRedirects = m_limits.maxRedirects;
    request.maxBodyBytes = m_limits.maxBytes;
    // A large image may take long; only a stalled one fails.
    request.timeoutMs = 0;
    request.noDataTimeoutMs = m_limits.noDataTimeoutMs;
    // The request holds a plain pointer to the member. m_file is declared before m_reply, so it is
    // also destroyed after it.
    request.output = &m_file;
    m_reply.reset(HttpClient::get(request, nullptr));
    connect(m_reply.get(), &HttpReply::progress, this, &DownloadThread::transferProgress);
    connect(m_reply.get(), &HttpReply::answered, this, &DownloadThread::transferAnswered);
    connect(m_reply.get(), &HttpReply::failed, this, &DownloadThread::transferFailed);
}

void DownloadThread::stop()
{
    if (!m_running)
        return;
    // The position has to be read before finish() closes the file. After a refused start without
    // an open file, m_size keeps the 0 from Run().
    if (m_file.isOpen())
        m_size = m_file.pos();
    finish(Outcome::Cancelled, endText(m_size));
}

void DownloadThread::transferProgress(qint64 received, qint64 expected)
{
    // The size is the position in the file, not the received count, so size() and the end text
    // tell what was written.
    m_size = m_file.pos();
    emit rowChanged(m_listindex, progressText(received, expected));
    if (expected > 0)
        emit percentChanged(progressPercent(received, expected));
}

void DownloadThread::transferAnswered(const HttpAnswer& answer)
{
    m_size = m_file.pos();
    const bool success = answer.status >= 200 && answer.status <= 299 &&
                         // A redirect may have left the allowed addresses; libcurl checked only the protocol.
                         DownloadAddress::isAllowed(QString::fromUtf8(answer.effectiveUrl));
    // keep() runs only for an accepted answer, so the body of a 404 page never takes the image's
    // name. A failed rename counts as a failed download.
    if (success && keep())
        finish(Outcome::Completed, endText(m_size));
    else
        finish(Outcome::Failed, failedText());
}

void DownloadThread::transferFailed()
{
    finish(Outcome::Failed, failedText());
}

// Closes the part file and gives it its name, replacing a file of that name.
bool DownloadThread::keep()
{
    // Flushing shows a write error, such as a full disk, before the rename. close() returns
    // nothing, so its own failure has to be read from error() afterwards.
    const bool flushed = m_file.flush();
    m_file.close();
    if (!flushed || m_file.error() != QFileDevice::NoError)
        return false;
    // On POSIX systems rename() replaces an existing target in one step, whereas QFile::rename()
    // refuses when the target exists.
    return std::rename(QFile::encodeName(m_file.fileName()).constData(), QFile::encodeName(targetPath()).constData()) ==
           0;
}

void DownloadThread::finish(Outcome outcome, const QString& text)
{
    if (!m_running)
        return;
    // The transfer is released and the flag cleared before the signals go out, so a slot already
    // sees isRunning() as false and a stop() called from it does nothing.
    release();
    m_running = false;
    emit rowChanged(m_listindex, text);
    emit ended(outcome);
}

void DownloadThread::release()
{
    // The reply goes first because it writes into m_file; closing the file under a living reply
    // would take away its output.
    m_reply.reset();
    if (m_file.isOpen())
        m_file.close();
}

QString DownloadThread::progressText(qint64 received, qint64 expected)
{
    if (expected <= 0)
        return QStringLiteral("Herunterladen...");
    return QStringLiteral("Herunterladen ") + QString::number(progressPercent(received, expected)) + QLatin1Char('%');
}

int DownloadThread::progressPercent(qint64 received, qint64 expected)
{
    if (expected <= 0)
        return 0;
    // The division is done in floating point, so large sizes cannot overflow. 46 of 101 bytes
    // gives 45.54 and so 46; 999 of 1000 already shows 100 before the end; more bytes than
    // announced stay at 100.
    const double share = static_cast<double>(received) / static_cast<double>(expected);
    return qBound(0, qRound(share * 100.0), 100);
}

QString DownloadThread::endText(qint64 bytes)
{
    // A kilobyte is 1024 bytes here: 1536 bytes are 1.5 and give 2, while 500 bytes give 0.
    return QStringLiteral("Download beendet. ") + QString::number(qRound64(static_cast<double>(bytes) / 1024.0)) +
           QStringLiteral(" kilobytes");
}

QString DownloadThread::failedText()
{
    return QStringLiteral("Download fehlgeschlagen.");
}
