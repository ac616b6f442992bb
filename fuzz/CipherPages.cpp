/*
 * Turns a plain SQLite database image into a page-encrypted one and back, in memory, under one
 * fixed key. Both directions walk the file in whole pages and share the AES helper and the page 1
 * offset. Encryption also derives a second key from the file's first 16 bytes and seals each page
 * with an HMAC. Each page ends in a reserve holding its IV and HMAC, so the plain image must leave
 * those bytes free. A failing cipher call or key derivation aborts the process.
 */
#include "CipherPages.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace CipherPages {

namespace {

constexpr int keyBytes = 32;
constexpr int saltBytes = 16;
constexpr int ivBytes = 16;
constexpr int hmacBytes = 20;
// The IV and the HMAC, rounded up to whole AES blocks.
constexpr int reserveBytes = 48;
// A multiple of 16 as long as pageSize is, which AES without padding needs; page 1 gives up one
// further block to the salt and still fits.
constexpr int encryptedBytes = pageSize - reserveBytes;
constexpr unsigned char hmacSaltMask = 0x3a;
constexpr int hmacKeyIterations = 2;

const std::array<unsigned char, keyBytes>& key()
{
    static const std::array<unsigned char, keyBytes> bytes = [] {
        std::array<unsigned char, keyBytes> k{};
        // The largest product, 31 * 7 = 217, still fits a byte.
        for (int i = 0; i < keyBytes; ++i)
            k[static_cast<size_t>(i)] = static_cast<unsigned char>(0x5A ^ (i * 7));
        return k;
    }();
    return bytes;
}

std::array<unsigned char, keyBytes> hmacKey(const unsigned char* salt)
{
    std::array<unsigned char, saltBytes> hmacSalt{};
    // The mask gives this derivation a salt other than the file's own: a first byte of 0x53
    // becomes 0x69.
    for (int i = 0; i < saltBytes; ++i)
        hmacSalt[static_cast<size_t>(i)] = salt[i] ^ hmacSaltMask;
    std::array<unsigned char, keyBytes> out{};
    if (PKCS5_PBKDF2_HMAC_SHA1(reinterpret_cast<const char*>(key().data()), keyBytes, hmacSalt.data(), saltBytes,
                               hmacKeyIterations, keyBytes, out.data()) != 1)
        std::abort();
    return out;
}

void aes(bool encrypting, const unsigned char* iv, const unsigned char* in, int size, unsigned char* out)
{
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  &EVP_CIPHER_CTX_free);
    int written = 0;
    int last = 0;
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key().data(), iv, encrypting ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1 ||
        EVP_CipherUpdate(context.get(), out, &written, in, size) != 1 ||
        EVP_CipherFinal_ex(context.get(), out + written, &last) != 1)
        std::abort();
}

// Where page number pgno (from 1) begins its encrypted part: after the salt on page 1.
int firstByte(int pgno)
{
    return pgno == 1 ? saltBytes : 0;
}

} // namespace

QByteArray rawKey()
{
    // SQLCipher takes a key written as x'hex' as the key bytes themselves and derives nothing from
    // a passphrase.
    return "x'" + QByteArray(reinterpret_cast<const char*>(key().data()), keyBytes).toHex() + "'";
}

QByteArray encrypt(const QByteArray& plain)
{
    // Starting from a copy leaves the salt on page 1 and any partial page at the end as they were.
    QByteArray file = plain;
    if (file.size() < pageSize)
        return file;
    const auto* salt = reinterpret_cast<const unsigned char*>(plain.constData());
    const std::array<unsigned char, keyBytes> macKey = hmacKey(salt);
    for (qsizetype start = 0; start + pageSize <= plain.size(); start += pageSize) {
        const int pgno = static_cast<int>(start / pageSize) + 1;
        const int first = firstByte(pgno);
        const auto* in = reinterpret_cast<const unsigned char*>(plain.constData() + start);
        auto* out = reinterpret_cast<unsigned char*>(file.data() + start);
        // Any IV will do; one from the page number keeps each input's file the same.
        std::array<unsigned char, ivBytes> iv{};
        std::memcpy(iv.data(), &pgno, sizeof(pgno));
        aes(true, iv.data(), in + first, encryptedBytes - first, out + first);
        std::memcpy(out + encryptedBytes, iv.data(), ivBytes);
        // The HMAC covers the encrypted bytes and the IV, then the page number in little-endian order.
        const std::array<unsigned char, 4> number = {
            static_cast<unsigned char>(pgno), static_cast<unsigned char>(pgno >> 8),
            static_cast<unsigned char>(pgno >> 16), static_cast<unsigned char>(pgno >> 24)};
        // Including the page number ties the HMAC to the page's place: the same bytes moved to
        // another page no longer match.
        QByteArray covered(reinterpret_cast<const char*>(out + first), encryptedBytes - first + ivBytes);
        covered.append(reinterpret_cast<const char*>(number.data()), 4);
        unsigned int macLength = 0;
        HMAC(EVP_sha1(), macKey.data(), keyBytes, reinterpret_cast<const unsigned char*>(covered.constData()),
             static_cast<size_t>(covered.size()), out + encryptedBytes + ivBytes, &macLength);
        if (macLength != hmacBytes)
            std::abort();
        // Clears the 48 - 16 - 20 = 12 bytes left over, so nothing of the plain reserve remains.
        std::memset(out + encryptedBytes + ivBytes + hmacBytes, 0, reserveBytes - ivBytes - hmacBytes);
    }
    return file;
}

QByteArray decrypt(const QByteArray& file)
{
    // A partial last page is dropped, and each page's reserve stays zero.
    QByteArray plain(file.size() - file.size() % pageSize, '\0');
    for (qsizetype start = 0; start < plain.size(); start += pageSize) {
        const int pgno = static_cast<int>(start / pageSize) + 1;
        const int first = firstByte(pgno);
        const auto* in = reinterpret_cast<const unsigned char*>(file.constData() + start);
        auto* out = reinterpret_cast<unsigned char*>(plain.data() + start);
        aes(false, in + encryptedBytes, in + first, encryptedBytes - first, out + first);
    }
    // The salt took the place of the header text, whose 15 characters and closing zero make
    // exactly 16 bytes. Only an empty result is shorter.
    if (plain.size() >= saltBytes)
        std::memcpy(plain.data(), "SQLite format 3", saltBytes);
    return plain;
}

} // namespace CipherPages
