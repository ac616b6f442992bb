#pragma once

#include <QFile>
#include <QObject>
#include <QString>

#include <memory>

class HttpReply;
struct HttpAnswer;
struct HttpFailure;

// Downloads one update image into a folder while the event loop goes on. The data goes to "name.part"
// chunk by chunk and becomes "name" only when the whole answer came with a 2xx status; a cancel or a
// failure leaves what arrived under "name.part", so that the user sees what happened and no half image
// passes for a whole one. The image is never run. It reports the text of its own log row by
// index and the share done; it touches no window, so a task whose owner goes away simply stops.
class DownloadThread : public QObject
{
    Q_OBJECT

public:
    enum class Outcome
    {
        Completed,
        Cancelled,
        Failed,
    };

    struct Limits
    {
        // A larger image, announced or not, fails: an update never comes near it.
        qint64 maxBytes = 1024LL * 1024 * 1024;
        // A server that sends nothing for this long fails the download.
        int noDataTimeoutMs = 60000;
        int maxRedirects = 5;
    };

    // url from the update information; the file goes into folder, which is made when missing.
    DownloadThread(const QString& url, const QString& folder, int listindex, QObject* parent);
    DownloadThread(const QString& url, const QString& folder, int listindex, const Limits& limits, QObject* parent);
    ~DownloadThread() override;

    [[nodiscard]] const QString& url() const { return m_url; }
    [[nodiscard]] int listindex() const { return m_listindex; }
    // Where the finished image goes: the folder and the safe name taken from the address.
    [[nodiscard]] QString targetPath() const;
    // Bytes written so far.
    [[nodiscard]] qint64 size() const { return m_size; }
    [[nodiscard]] bool isRunning() const { return m_running; }

    // Starts the transfer; the outcome comes from the event loop, never from inside this call.
    void Run();
    // Cancels a running transfer at once: its part file goes, and ended(Cancelled) comes before this returns.
    void stop();

    // "Herunterladen..." while the size is unknown, else "Herunterladen " and the rounded share ("46%").
    [[nodiscard]] static QString progressText(qint64 received, qint64 expected);
    // The share done in whole per cent (0 to 100), rounded; 0 while the size is unknown.
    [[nodiscard]] static int progressPercent(qint64 received, qint64 expected);
    // "Download beendet. " and the bytes in whole kilobytes, rounded, then " kilobytes".
    [[nodiscard]] static QString endText(qint64 bytes);
    [[nodiscard]] static QString failedText();

signals:
    void rowChanged(int listindex, const QString& text);
    // Only while the size is known.
    void percentChanged(int percent);
    // Once per task, after the row's last text.
    void ended(DownloadThread::Outcome outcome);

private:
    void transferProgress(qint64 received, qint64 expected);
    void transferAnswered(const HttpAnswer& answer);
    void transferFailed();
    [[nodiscard]] bool keep();
    void finish(Outcome outcome, const QString& text);
    // Ends the transfer and closes the part file where it stands.
    void release();

    QString m_url;
    QString m_folder;
    int m_listindex;
    Limits m_limits;
    QFile m_file;
    std::unique_ptr<HttpReply> m_reply;
    qint64 m_size = 0;
    bool m_running = false;
};
