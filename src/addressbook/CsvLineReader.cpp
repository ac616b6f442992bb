#include "addressbook/CsvLineReader.h"

#include "addressbook/CsvText.h"
#include "core/Utf8Bytes.h"
#include "platform/RegularFile.h"

CsvLineReader::CsvLineReader(CsvFormat::Encoding encoding) : m_encoding(encoding) {}

bool CsvLineReader::open(const QString& path)
{
    m_buffer.clear();
    m_pos = 0;
    m_atEnd = true;
    m_first = true;
    switch (RegularFile::openForReading(m_file, path)) {
    case RegularFile::Opened::Yes:
        m_failure = Failure::None;
        m_atEnd = false;
        return true;
    case RegularFile::Opened::NotRegular:
        m_failure = Failure::NotRegular;
        return false;
    case RegularFile::Opened::Failed:
        break;
    }
    m_failure = Failure::Unreadable;
    return false;
}

bool CsvLineReader::fill()
{
    m_buffer.resize(blockBytes);
    const qint64 read = m_file.read(m_buffer.data(), blockBytes);
    if (read < 0)
        m_failure = Failure::Unreadable;
    m_buffer.resize(read > 0 ? read : 0);
    m_pos = 0;
    if (m_first && m_encoding == CsvFormat::Encoding::Utf8 && m_buffer.startsWith("\xEF\xBB\xBF"))
        m_pos = 3;
    m_first = false;
    return m_pos < m_buffer.size();
}

std::optional<QString> CsvLineReader::readLine()
{
    const std::optional<QByteArrayView> bytes = readLineBytes();
    if (!bytes)
        return std::nullopt;
    return decode(*bytes);
}

std::optional<QByteArrayView> CsvLineReader::readLineBytes()
{
    if (m_atEnd)
        return std::nullopt;
    // Only a line that runs over the end of a block is gathered; most are handed out where they lie.
    m_gathered.clear();
    bool gathering = false;
    for (;;) {
        if (m_pos >= m_buffer.size() && !fill()) {
            m_atEnd = true;
            return QByteArrayView(m_gathered);
        }
        const char* data = m_buffer.constData();
        const qsizetype size = m_buffer.size();
        qsizetype end = m_pos;
        while (end < size && data[end] != '\n' && data[end] != '\r')
            ++end;
        // Only what is gathered so far is held: a line without end costs no more than the limit.
        if (m_gathered.size() + (end - m_pos) > maxLineBytes) {
            m_failure = Failure::LineTooLong;
            m_atEnd = true;
            m_gathered.clear();
            m_gathered.squeeze();
            return std::nullopt;
        }
        if (end == size) {
            m_gathered.append(data + m_pos, end - m_pos);
            gathering = true;
            m_pos = end;
            continue;
        }
        QByteArrayView line(data + m_pos, end - m_pos);
        const bool carriageReturn = data[end] == '\r';
        m_pos = end + 1;
        // Past the line end (and an LF after a CR) the next block may be read over this one.
        if (gathering || m_pos + 1 >= size) {
            m_gathered.append(line);
            line = m_gathered;
        }
        if (carriageReturn) {
            if (m_pos >= m_buffer.size())
                fill();
            if (m_pos < m_buffer.size() && m_buffer.at(m_pos) == '\n')
                ++m_pos;
        }
        if (m_pos >= m_buffer.size() && !fill())
            m_atEnd = true;
        return line;
    }
}

QString CsvLineReader::decode(QByteArrayView bytes) const
{
    // Only the file's first U+FEFF is a byte-order mark, and that was dropped as the file's first block was read.
    if (m_encoding == CsvFormat::Encoding::Utf8)
        return Utf8Bytes::toText(bytes);
    return CsvText::decodeWindows1252(bytes);
}
