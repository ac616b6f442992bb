// The update information the service publishes, whatever a server or someone between sends: its fields, the
// version comparison, whether the download address may be used, and the name the image is stored under.

#include "FuzzText.h"

#include "support/DownloadAddress.h"
#include "support/DownloadFileName.h"
#include "support/UpdateInfo.h"

#include <QHostAddress>
#include <QUrl>

namespace {

using FuzzText::check;

// Whatever the address, the name must be usable as one path component; the checks go from
// emptiness and hidden names through separators and control characters to the encoded length.
void checkFileName(const QString& address)
{
    const QString name = DownloadFileName::fromAddress(address);
    // The fallback does not depend on the address, so only names taken from an address go through
    // the checks below.
    if (name == DownloadFileName::fallback())
        return;
    check(!name.isEmpty(), "an empty file name", address);
    check(!name.startsWith(u'.'), "a hidden file name, or one that leaves the folder", name);
    check(!name.contains(u'/') && !name.contains(QChar(0)), "a file name that is a path", name);
    for (const QChar c : name)
        check(c.category() != QChar::Other_Control, "a file name with a control character", name);
    const QByteArray bytes = name.toUtf8();
    // A lone surrogate has no UTF-8 form, so it comes back as another character and the comparison
    // fails.
    check(QString::fromUtf8(bytes) == name, "a file name that is no valid text", name);
    // The limit counts bytes, not characters, and includes the suffix: with a suffix of 5 bytes, a
    // name of 125 two-byte letters just fits, 250 + 5 = 255.
    check(bytes.size() + DownloadFileName::partSuffix().toUtf8().size() <= 255, "a file name too long", name);
}

void checkAddress(const QString& address)
{
    const bool allowed = DownloadAddress::isAllowed(address);
    const QByteArray protocols = DownloadAddress::protocols(address);
    check(protocols == "https" || protocols == "http,https", "unknown protocols", address);
    // The protocols are asked for even when the address is refused, and must then be https alone.
    check(allowed || protocols == "https", "plain http offered for an address that is refused", address);
    if (!allowed)
        return;
    const QUrl url(address, QUrl::StrictMode);
    check(url.isValid(), "an invalid address allowed", address);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) {
        check(!url.host().isEmpty(), "an https address without a host allowed", address);
        return;
    }
    check(scheme == QLatin1String("http"), "a scheme other than http and https allowed", address);
    check(QHostAddress(url.host()).isLoopback(), "plain http allowed beyond loopback", address);
    check(protocols == "http,https", "a loopback address limited to https", address);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = FuzzText::fromBytes(data, size);
    const UpdateInfo info = UpdateInfo::read(text);
    check(info.version == UpdateInfo::field(text, 1) && info.downloadAddress == UpdateInfo::field(text, 2) &&
              info.executable == UpdateInfo::field(text, 3),
          "the fields differ from field()");
    check(UpdateInfo::field(text, 0).isEmpty() && UpdateInfo::field(text, -1).isEmpty(), "a field before the first");
    for (int n = 1; n <= 4; ++n)
        check(!UpdateInfo::field(text, n).contains(u';'), "a field holding the separator");
    check(!UpdateInfo::differs(info.version, info.version), "a version differs from itself");
    check(UpdateInfo::differs(info.version, info.downloadAddress) ==
              UpdateInfo::differs(info.downloadAddress, info.version),
          "comparing versions depends on their order");

    // The whole text also serves as an address, so these checks meet input with a semicolon in it,
    // which a field must not hold.
    for (const QString& address : {info.downloadAddress, text}) {
        checkFileName(address);
        checkAddress(address);
    }
    return 0;
}
