#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Shared by the fuzz targets: texts made from the fuzzer's bytes, a folder for their files, and checks that end
// the run as a finding.
namespace FuzzText {

// A text from raw bytes in each form a text reaches the program in: the first byte chooses UTF-8 (from the
// network or a file), Latin-1, or raw UTF-16, which may hold lone surrogates that no decoder makes.
inline QString fromBytes(const uint8_t* data, size_t size)
{
    if (size == 0)
        return {};
    const auto* rest = reinterpret_cast<const char*>(data + 1);
    const auto length = static_cast<qsizetype>(size - 1);
    switch (data[0] % 3) {
    case 0:
        return QString::fromUtf8(rest, length);
    case 1:
        return QString::fromLatin1(rest, length);
    default: {
        QString text(length / 2, Qt::Uninitialized);
        std::memcpy(text.data(), rest, static_cast<size_t>(text.size()) * sizeof(QChar));
        return text;
    }
    }
}

// A folder for the files a target writes, in memory where the machine has /dev/shm, removed at the end.
inline QString scratchFolder()
{
    static const QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                          ? QStringLiteral("/dev/shm/kvelta-fuzz-XXXXXX")
                                          : QDir::tempPath() + QStringLiteral("/kvelta-fuzz-XXXXXX"));
    return folder.path();
}

// A broken promise of the code under test: libFuzzer keeps the input that caused it.
[[noreturn]] inline void fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}

inline void check(bool holds, const char* what, const QString& detail = {})
{
    if (!holds)
        fail(what, detail);
}

} // namespace FuzzText
