/*
 * Fetches the published update information with a blocking GET and compares its first field with
 * the running version. ChkUpdate() calls fetch(), which asks address() for the stage's path below
 * the service's base URL. Nothing is cached, so each call goes to the network again.
 */
#include "support/UpdateCheck.h"

#include "BuildSettings.h"
#include "core/VersionText.h"
#include "platform/HttpClient.h"
#include "support/UpdateInfo.h"

namespace {

constexpr int betaStage = 2;
// The update information is a line of text; anything far longer is not it.
constexpr qint64 maxAnswerBytes = 64 * 1024;

} // namespace

UpdateCheck::UpdateCheck(const QUrl& serviceBaseUrl) : UpdateCheck(serviceBaseUrl, BuildSettings::StageCode) {}

UpdateCheck::UpdateCheck(const QUrl& serviceBaseUrl, int stageCode, int noDataTimeoutMs)
    : m_serviceBaseUrl(serviceBaseUrl), m_stageCode(stageCode), m_noDataTimeoutMs(noDataTimeoutMs)
{
}

QByteArray UpdateCheck::address() const
{
    QByteArray base = m_serviceBaseUrl.toEncoded();
    // Both paths begin with "/", so a base that ends in one or more slashes would otherwise give a
    // doubled slash.
    while (base.endsWith('/'))
        base.chop(1);
    return base + (m_stageCode == betaStage ? QByteArrayLiteral("/download/app/beta/mac/updateinfo_mac.txt")
                                            : QByteArrayLiteral("/download/app/mac/updateinfo_mac.txt"));
}

std::optional<QString> UpdateCheck::fetch() const
{
    HttpRequest request;
    request.url = address();
    // Zero sets no limit on the whole transfer; only a gap without data ends it early.
    request.timeoutMs = 0;
    request.noDataTimeoutMs = m_noDataTimeoutMs;
    request.maxBodyBytes = maxAnswerBytes;
    const HttpResult result = HttpClient::fetch(request);
    if (!result.ok() || result.answer.status < 200 || result.answer.status > 299 || result.answer.body.isEmpty())
        return std::nullopt;
    return QString::fromUtf8(result.answer.body);
}

bool UpdateCheck::ChkUpdate() const
{
    const std::optional<QString> text = fetch();
    // Without a text the comparison is skipped and the result is false. Only field 1 counts; the
    // download address is not looked at here.
    return text && UpdateInfo::differs(UpdateInfo::field(*text, 1), VersionText());
}
