#include "addressbook/CsvPreviewTask.h"

#include "addressbook/CsvText.h"

namespace {

constexpr int maxRowsPerStep = 8192;

} // namespace

CsvPreviewTask::CsvPreviewTask(CsvPreviewModel& preview, QObject* parent) : CooperativeTask(parent), m_preview(preview)
{
}

CsvPreviewTask::~CsvPreviewTask() = default;

void CsvPreviewTask::start()
{
    m_lines = 0;
    m_reader.emplace(format.encoding);
    m_readable = m_reader->open(format.path);
    if (!m_readable)
        m_reader.reset();
}

bool CsvPreviewTask::step(const QDeadlineTimer& deadline)
{
    if (!m_reader)
        return true;
    ContactRows batch;
    int sinceCheck = 0;
    // Handing the rows to the list costs time too: a step hands over a bounded number.
    while (!m_reader->atEnd() && batch.size() < maxRowsPerStep) {
        const std::optional<QString> line = m_reader->readLine();
        if (!line)
            break;
        addLine(*line, batch);
        // Reading the clock costs more than a short line: look at it every few lines.
        if (++sinceCheck >= 64 || line->size() > 4096) {
            sinceCheck = 0;
            if (deadline.hasExpired())
                break;
        }
    }
    m_lines += batch.size();
    m_preview.append(batch);
    emit progress(m_lines);
    if (m_reader->failed())
        m_readable = false;
    if (!m_reader->atEnd() && m_readable)
        return false;
    m_reader.reset();
    return true;
}

void CsvPreviewTask::addLine(const QString& line, ContactRows& batch)
{
    const QString prepared = CsvText::removeQualifier(line, format.qualifier);
    CsvText::splitFields(prepared, format.delimiter, m_fields);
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
