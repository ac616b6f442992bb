#pragma once

#include "platform/HttpAnswer.h"
#include "platform/HttpFailure.h"
#include "platform/HttpRequest.h"

#include <QObject>

#include <memory>

class CurlMulti;
class CurlTransfer;

// One asynchronous GET on the thread's shared libcurl multi handle. It starts when made and ends in
// exactly one of answered or failed, emitted from the event loop (never from inside the call that made
// it), unless abort() or its destruction comes first: then it emits nothing more. progress may come any
// number of times before the end. A slot may delete the reply, even from inside its signal.
class HttpReply : public QObject
{
    Q_OBJECT

public:
    HttpReply(const HttpRequest& request, QObject* parent);
    ~HttpReply() override;

    [[nodiscard]] const HttpRequest& request() const { return m_request; }
    // Neither answered nor failed nor aborted yet.
    [[nodiscard]] bool isRunning() const { return !m_ended; }
    // Ends the request at once and without a signal; its connection is closed.
    void abort();

signals:
    // The whole answer is in, whatever its HTTP status.
    void answered(const HttpAnswer& answer);
    void failed(const HttpFailure& failure);
    // Body bytes received so far, and the size the server announced (-1 while unknown).
    void progress(qint64 received, qint64 expected);

private:
    void start();
    void ended(int curlCode);
    void reportProgress();
    void fail(const HttpFailure& failure);

    HttpRequest m_request;
    std::shared_ptr<CurlMulti> m_multi;
    std::unique_ptr<CurlTransfer> m_transfer;
    bool m_ended = false;
    bool m_progressPosted = false;
    qint64 m_reportedReceived = -1;
    qint64 m_reportedExpected = -1;
};
