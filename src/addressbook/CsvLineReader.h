#pragma once

#include "addressbook/CsvFormat.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

// Reads an import file one line at a time without holding it whole. A line ends at CR, LF or CR LF, which is
// not part of it. A UTF-8 file's byte-order mark is dropped. Every file has at least one line: an empty file
// reads as one empty line, and a line end after the last line starts no further one.
class CsvLineReader
{
public:
    // The file is read in blocks of this size; a line may run across several of them.
    static constexpr qint64 blockBytes = 256 * 1024;
    // A line longer than this is refused: no contact needs it, and a file without line ends would else be
    // held whole.
    static constexpr qsizetype maxLineBytes = 8 * 1024 * 1024;

    enum class Failure
    {
        None,
        // The path names a pipe, a device or a socket.
        NotRegular,
        // Cannot be opened or read.
        Unreadable,
        // A line is longer than maxLineBytes; nothing further is read.
        LineTooLong,
        // The first line has more fields than a file of contacts may have columns (for the column list).
        TooManyFields,
    };

    explicit CsvLineReader(CsvFormat::Encoding encoding);

    // False when the file cannot be opened for reading, or is no regular file.
    [[nodiscard]] bool open(const QString& path);
    // The next line; nothing once the last line has been read.
    [[nodiscard]] std::optional<QString> readLine();
    // The same line's bytes as the file holds them, undecoded; valid until the next read.
    [[nodiscard]] std::optional<QByteArrayView> readLineBytes();
    [[nodiscard]] bool atEnd() const { return m_atEnd; }
    // Whether opening or reading failed, and why.
    [[nodiscard]] bool failed() const { return m_failure != Failure::None; }
    [[nodiscard]] Failure failure() const { return m_failure; }
    // A line's bytes as text in the reader's encoding.
    [[nodiscard]] QString decode(QByteArrayView bytes) const;

private:
    // Reads the next block of the file; false at its end or on an error.
    bool fill();

    CsvFormat::Encoding m_encoding;
    QFile m_file;
    QByteArray m_buffer;
    // A line that runs over the end of a block, or that the next block would overwrite.
    QByteArray m_gathered;
    qsizetype m_pos = 0;
    bool m_atEnd = true;
    Failure m_failure = Failure::None;
    bool m_first = true;
};
