#include "core/PasswordHash.h"

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>

#include <openssl/evp.h>

#include <array>
#include <optional>

namespace {

constexpr auto scheme = "pbkdf2-sha256";
constexpr int iterations = 100000;
// A stored value comes from the database, which a restored backup may have supplied: a huge count
// would freeze the prompt. This leaves room for a later version to raise the count.
constexpr int maxIterations = 400000;
// Every digest begins so; a value that does and is no digest was damaged, not typed.
constexpr auto digestStart = "$pbkdf2-";
constexpr int saltBytes = 16;
constexpr int digestBytes = 32;

struct Parsed
{
    int iterations = 0;
    QByteArray salt;
    QByteArray digest;
};

// The one case rule: QString's case-insensitive comparison folds each character the same way, so
// whatever matched a clear-text password matches its digest.
QString folded(const QString& text)
{
    return text.toCaseFolded();
}

QByteArray derive(const QString& password, const QByteArray& salt, int count)
{
    // OpenSSL's PBKDF2, as SQLCipher uses it: Qt's would bring Qt Network, its library, into every start.
    const QByteArray secret = folded(password).toUtf8();
    QByteArray digest(digestBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(secret.constData(), static_cast<int>(secret.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
                          count, EVP_sha256(), digestBytes, reinterpret_cast<unsigned char*>(digest.data())) != 1)
        return {};
    return digest;
}

// Strict base64: only the canonical encoding of exactly `size` bytes is accepted.
std::optional<QByteArray> decode(const QString& text, int size)
{
    const QByteArray encoded = text.toLatin1();
    if (QString::fromLatin1(encoded) != text)
        return std::nullopt;
    const auto result = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.size() != size || result.decoded.toBase64() != encoded)
        return std::nullopt;
    return result.decoded;
}

std::optional<Parsed> parse(const QString& stored)
{
    const QStringList fields = stored.split(QLatin1Char('$'));
    if (fields.size() != 5 || !fields[0].isEmpty() || fields[1] != QLatin1String(scheme) ||
        !fields[2].startsWith(QLatin1String("i=")))
        return std::nullopt;
    const QString count = fields[2].mid(2);
    bool ok = false;
    const int n = count.toInt(&ok);
    if (!ok || count != QString::number(n) || n < iterations || n > maxIterations)
        return std::nullopt;
    std::optional<QByteArray> salt = decode(fields[3], saltBytes);
    std::optional<QByteArray> digest = decode(fields[4], digestBytes);
    if (!salt || !digest)
        return std::nullopt;
    return Parsed{n, *salt, *digest};
}

// Takes the same time wherever the two first differ.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

namespace PasswordHash {

QString make(const QString& password)
{
    std::array<quint32, saltBytes / sizeof(quint32)> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray salt(reinterpret_cast<const char*>(words.data()), saltBytes);
    return QStringLiteral("$%1$i=%2$%3$%4")
        .arg(QLatin1String(scheme), QString::number(iterations), QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(derive(password, salt, iterations).toBase64()));
}

Form form(const QString& stored)
{
    if (parse(stored))
        return Form::Digest;
    return stored.startsWith(QLatin1String(digestStart)) ? Form::Broken : Form::ClearText;
}

bool isHash(const QString& stored)
{
    return form(stored) == Form::Digest;
}

bool matches(const QString& entry, const QString& stored)
{
    switch (form(stored)) {
    case Form::Digest: {
        const std::optional<Parsed> parsed = parse(stored);
        return sameBytes(derive(entry, parsed->salt, parsed->iterations), parsed->digest);
    }
    case Form::ClearText:
        return folded(entry) == folded(stored);
    case Form::Broken:
        break;
    }
    return false;
}

} // namespace PasswordHash
