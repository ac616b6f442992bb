#include "core/DatabaseKey.h"

// The hash's own functions: through them the states after the key's padded blocks are kept and copied, which
// the general interface offers only at a cost that doubles the derivation.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include <fcntl.h>
#include <unistd.h>

namespace {

// As SQLCipher 3 derives its keys.
constexpr int rounds = 64000;
constexpr std::size_t saltBytes = 16;
constexpr std::size_t keyBytes = 32;
constexpr std::size_t hashBytes = SHA_DIGEST_LENGTH;
constexpr std::size_t blockBytes = SHA_CBLOCK;

using Hash = std::array<unsigned char, hashBytes>;

// HMAC-SHA1 with one key: the hash states after its inner and outer padded key, made once.
class KeyedHash
{
public:
    explicit KeyedHash(const QByteArray& key)
    {
        std::array<unsigned char, blockBytes> padded{};
        if (static_cast<std::size_t>(key.size()) > blockBytes) {
            SHA1(reinterpret_cast<const unsigned char*>(key.constData()), static_cast<std::size_t>(key.size()),
                 padded.data());
        } else {
            std::copy(key.begin(), key.end(), padded.begin());
        }
        std::array<unsigned char, blockBytes> inner{};
        std::array<unsigned char, blockBytes> outer{};
        for (std::size_t i = 0; i < blockBytes; ++i) {
            inner[i] = static_cast<unsigned char>(padded[i] ^ 0x36);
            outer[i] = static_cast<unsigned char>(padded[i] ^ 0x5c);
        }
        SHA1_Init(&m_inner);
        SHA1_Update(&m_inner, inner.data(), inner.size());
        SHA1_Init(&m_outer);
        SHA1_Update(&m_outer, outer.data(), outer.size());
        OPENSSL_cleanse(padded.data(), padded.size());
        OPENSSL_cleanse(inner.data(), inner.size());
        OPENSSL_cleanse(outer.data(), outer.size());
    }
    ~KeyedHash()
    {
        OPENSSL_cleanse(&m_inner, sizeof m_inner);
        OPENSSL_cleanse(&m_outer, sizeof m_outer);
    }
    KeyedHash(const KeyedHash&) = delete;
    KeyedHash& operator=(const KeyedHash&) = delete;

    // The HMAC of the two parts one after the other.
    void mac(const unsigned char* first, std::size_t firstBytes, const unsigned char* second, std::size_t secondBytes,
             Hash& out) const
    {
        SHA_CTX context = m_inner;
        SHA1_Update(&context, first, firstBytes);
        if (secondBytes > 0)
            SHA1_Update(&context, second, secondBytes);
        Hash innerHash;
        SHA1_Final(innerHash.data(), &context);
        context = m_outer;
        SHA1_Update(&context, innerHash.data(), innerHash.size());
        SHA1_Final(out.data(), &context);
        OPENSSL_cleanse(&context, sizeof context);
    }

private:
    SHA_CTX m_inner{};
    SHA_CTX m_outer{};
};

// PBKDF2's block number (counted from 1) of the key.
Hash derivedBlock(const KeyedHash& hash, const std::array<unsigned char, saltBytes>& salt, std::uint32_t number)
{
    const std::array<unsigned char, 4> counter = {
        static_cast<unsigned char>(number >> 24), static_cast<unsigned char>(number >> 16),
        static_cast<unsigned char>(number >> 8), static_cast<unsigned char>(number)};
    Hash round;
    hash.mac(salt.data(), salt.size(), counter.data(), counter.size(), round);
    Hash block = round;
    for (int i = 1; i < rounds; ++i) {
        hash.mac(round.data(), round.size(), nullptr, 0, round);
        for (std::size_t b = 0; b < block.size(); ++b)
            block[b] ^= round[b];
    }
    OPENSSL_cleanse(round.data(), round.size());
    return block;
}

} // namespace

QByteArray DatabaseKey::rawKeyFor(const QByteArray& file, const QByteArray& passphrase)
{
    std::array<unsigned char, saltBytes> salt{};
    const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const ssize_t read = ::pread(fd, salt.data(), salt.size(), 0);
    ::close(fd);
    if (read != static_cast<ssize_t>(salt.size()))
        return {};

    const KeyedHash hash(passphrase);
    std::array<unsigned char, 2 * hashBytes> derived{};
    static_assert(2 * hashBytes >= keyBytes, "two blocks make the key");
    for (std::uint32_t number = 1; number <= 2; ++number) {
        Hash block = derivedBlock(hash, salt, number);
        std::copy(block.begin(), block.end(), derived.begin() + (number - 1) * hashBytes);
        OPENSSL_cleanse(block.data(), block.size());
    }
    // Written digit by digit: no copy of the key is left behind anywhere but in what is returned.
    constexpr char digits[] = "0123456789ABCDEF";
    QByteArray raw("x'");
    raw.reserve(static_cast<qsizetype>(3 + 2 * keyBytes));
    for (std::size_t i = 0; i < keyBytes; ++i) {
        raw.append(digits[derived[i] >> 4]);
        raw.append(digits[derived[i] & 0x0f]);
    }
    raw.append('\'');
    OPENSSL_cleanse(derived.data(), derived.size());
    return raw;
}

bool DatabaseKey::isRaw(const QByteArray& key)
{
    const qsizetype digits = key.size() - 3;
    if ((digits != 2 * static_cast<qsizetype>(keyBytes) &&
         digits != 2 * static_cast<qsizetype>(keyBytes + saltBytes)) ||
        !(key.startsWith("x'") || key.startsWith("X'")) || !key.endsWith('\''))
        return false;
    for (qsizetype i = 2; i < key.size() - 1; ++i) {
        const char c = key.at(i);
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}
