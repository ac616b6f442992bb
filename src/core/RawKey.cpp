#include "core/RawKey.h"

#include <utility>

RawKey::RawKey(QByteArray bytes) : m_bytes(std::move(bytes)) {}

RawKey::RawKey(const RawKey&) = default;

RawKey& RawKey::operator=(const RawKey& other)
{
    if (this != &other) {
        clear();
        m_bytes = other.m_bytes;
    }
    return *this;
}

RawKey::RawKey(RawKey&& other) noexcept : m_bytes(std::exchange(other.m_bytes, QByteArray())) {}

RawKey& RawKey::operator=(RawKey&& other) noexcept
{
    if (this != &other) {
        clear();
        m_bytes = std::exchange(other.m_bytes, QByteArray());
    }
    return *this;
}

RawKey::~RawKey()
{
    clear();
}

void RawKey::clear()
{
    // A copy shares its bytes: filling it then fills a copy of its own, and the last holder clears the shared ones.
    m_bytes.fill('\0');
    m_bytes.clear();
}
