#include "addressbook/CsvPreviewTask.h"

#include "addressbook/CsvText.h"
#include "core/Utf8Bytes.h"

#include <algorithm>

namespace {

// A step reads for a few milliseconds: on a busy machine a step takes several times as long as on an idle one.
constexpr int sliceMs = 4;
// The lines read are handed to the list in a step of their own, every so many lines or so many milliseconds: each
// handing over makes the list lay out and draw its rows anew, which on a list of a million rows costs about as
// much as reading for a step, whatever the number of rows handed over.
constexpr int handOverRows = 32768;
constexpr int handOverMs = 100;

} // namespace

CsvPreviewTask::CsvPreviewTask(CsvPreviewModel& preview, QObject* parent)
    : CooperativeTask(parent, sliceMs), m_preview(preview)
{
}

CsvPreviewTask::~CsvPreviewTask() = default;

void CsvPreviewTask::start()
{
    m_lines = 0;
    m_pending = ContactRows();
    m_sinceHandOver.start();
    // In Windows-1252 and in UTF-8 an ASCII character is its one byte, and no other character holds that byte.
    // The qualifier is deleted ignoring letter case, so only one that is no letter is the same as its byte.
    const QChar qualifier = format.qualifier.size() == 1 ? format.qualifier.at(0) : QChar();
    const bool qualifierByte = qualifier.unicode() != 0 && qualifier.unicode() < 0x80 && !qualifier.isLetter();
    m_splitBytes = format.delimiter.unicode() < 0x80 && (format.qualifier.isEmpty() || qualifierByte);
    m_delimiterByte = static_cast<char>(format.delimiter.unicode());
    m_qualifierByte = qualifierByte ? std::optional<char>(static_cast<char>(qualifier.unicode())) : std::nullopt;
    m_lastColumn = static_cast<size_t>(std::max(0, *std::max_element(mapping.cbegin(), mapping.cend())));
    m_reader.emplace(format.encoding);
    m_failure = CsvLineReader::Failure::None;
    if (!m_reader->open(format.path)) {
        m_failure = m_reader->failure();
        m_reader.reset();
    }
}

bool CsvPreviewTask::step(const QDeadlineTimer& deadline)
{
    if (!m_reader)
        return true;
    if (m_pending.size() >= handOverRows || (!m_pending.empty() && m_sinceHandOver.hasExpired(handOverMs))) {
        handOver();
        return false;
    }
    int sinceCheck = 0;
    while (!m_reader->atEnd() && m_pending.size() < handOverRows) {
        const std::optional<QByteArrayView> line = m_reader->readLineBytes();
        if (!line)
            break;
        if (!addLineBytes(*line, m_pending))
            addLine(m_reader->decode(*line), m_pending);
        // Reading the clock costs more than a short line: look at it every few lines.
        if (++sinceCheck >= 64 || line->size() > 4096) {
            sinceCheck = 0;
            if (deadline.hasExpired())
                break;
        }
    }
    m_failure = m_reader->failure();
    if (!m_reader->atEnd() && readable())
        return false;
    handOver();
    m_reader.reset();
    return true;
}

void CsvPreviewTask::handOver()
{
    m_lines += m_pending.size();
    m_preview.append(std::move(m_pending));
    m_pending = ContactRows();
    m_sinceHandOver.restart();
    emit progress(m_lines);
}

void CsvPreviewTask::addLine(const QString& line, ContactRows& batch)
{
    const QString prepared = CsvText::removeQualifier(line, format.qualifier);
    CsvText::splitFields(prepared, format.delimiter, m_fields, m_lastColumn);
    std::array<QStringView, 4> cells;
    qsizetype bytes = 0;
    for (size_t k = 0; k < cells.size(); ++k) {
        cells[k] = CsvText::field(m_fields, mapping[k]);
        bytes += cells[k].size() * 3;
    }
    // All four cells as UTF-8 one after the other in one buffer.
    if (m_utf8.size() < bytes)
        m_utf8.resize(bytes);
    std::array<QByteArrayView, 4> utf8;
    char* out = m_utf8.data();
    for (size_t k = 0; k < cells.size(); ++k) {
        char* end = m_encoder.appendToBuffer(out, cells[k]);
        utf8[k] = QByteArrayView(out, end - out);
        out = end;
    }
    batch.appendUtf8(0, utf8);
}

bool CsvPreviewTask::addLineBytes(QByteArrayView line, ContactRows& batch)
{
    const bool utf8 = format.encoding == CsvFormat::Encoding::Utf8;
    if (!m_splitBytes || (utf8 && !Utf8Bytes::isPlain(line)))
        return false;
    if (m_qualifierByte && line.contains(*m_qualifierByte)) {
        m_line.clear();
        for (const char c : line) {
            if (c != *m_qualifierByte)
                m_line.append(c);
        }
        line = m_line;
    }
    // As CsvText::splitFields: an empty line has no fields.
    m_byteFields.clear();
    for (qsizetype start = 0; !line.isEmpty() && m_byteFields.size() < m_lastColumn;) {
        const qsizetype end = line.indexOf(m_delimiterByte, start);
        m_byteFields.push_back(line.sliced(start, (end < 0 ? line.size() : end) - start));
        if (end < 0)
            break;
        start = end + 1;
    }
    std::array<QByteArrayView, 4> cells;
    qsizetype bytes = 0;
    for (size_t k = 0; k < cells.size(); ++k) {
        const int n = mapping[k];
        cells[k] = n >= 1 && static_cast<size_t>(n) <= m_byteFields.size() ? m_byteFields[static_cast<size_t>(n - 1)]
                                                                           : QByteArrayView();
        bytes += cells[k].size() * 3;
    }
    std::array<QByteArrayView, 4> stored;
    if (utf8) {
        stored = cells;
    } else {
        // All four cells as UTF-8 one after the other in one buffer.
        if (m_utf8.size() < bytes)
            m_utf8.resize(bytes);
        char* out = m_utf8.data();
        for (size_t k = 0; k < cells.size(); ++k) {
            char* end = CsvText::windows1252ToUtf8(cells[k], out);
            stored[k] = QByteArrayView(out, end - out);
            out = end;
        }
    }
    // An empty cell is the empty text, as in the decoded line, never an unset one.
    for (QByteArrayView& cell : stored) {
        if (cell.isNull())
            cell = QByteArrayView("", 0);
    }
    batch.appendUtf8(0, stored);
    return true;
}
