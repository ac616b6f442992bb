#pragma once

#include <QByteArray>

// The key that SQLCipher takes as it is ("x'" and 64 hexadecimal digits and "'"): the one derived from the Passphrase
// and the salt of one file. It opens that file and no other, and a file made or attached with it could never be
// opened with the passphrase. Only DatabaseKey derives one; its bytes are cleared when the last copy goes.
class RawKey
{
public:
    RawKey(const RawKey&);
    RawKey& operator=(const RawKey&);
    RawKey(RawKey&&) noexcept;
    RawKey& operator=(RawKey&&) noexcept;
    ~RawKey();

    [[nodiscard]] const QByteArray& bytes() const { return m_bytes; }

private:
    friend class DatabaseKey;
    explicit RawKey(QByteArray bytes);
    void clear();

    QByteArray m_bytes;
};
