#pragma once

#include "addressbook/CsvFormat.h"
#include "addressbook/CsvLineReader.h"
#include "addressbook/CsvPreviewModel.h"
#include "core/CooperativeTask.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QStringEncoder>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

// Fills the import's preview: one row per line of the file, the first line included, each cell taken from the
// file column that the mapping names for it (no column, or one beyond the line's last field, gives an empty
// cell). Counts the lines read.
class CsvPreviewTask : public CooperativeTask
{
    Q_OBJECT

public:
    CsvPreviewTask(CsvPreviewModel& preview, QObject* parent = nullptr);
    ~CsvPreviewTask() override;

    // The file and how to read it, and the file column of surname, first name, company and number (0 for
    // none); taken when the task starts.
    CsvFormat format;
    std::array<int, 4> mapping{};

    [[nodiscard]] int linesRead() const { return m_lines; }
    // Whether the file could be read to its end; false once it was found unreadable.
    [[nodiscard]] bool readable() const { return m_failure == CsvLineReader::Failure::None; }
    // Why it was not; the lines read before stay in the preview.
    [[nodiscard]] CsvLineReader::Failure failure() const { return m_failure; }

signals:
    // More lines were read and are in the preview; lines is the count so far.
    void progress(int lines);

protected:
    void start() override;
    [[nodiscard]] bool step(const QDeadlineTimer& deadline) override;

private:
    void addLine(const QString& line, ContactRows& batch);
    // The same for a line taken as it lies in the file, where its bytes can be split and stored without
    // decoding them: an ASCII delimiter, no qualifier or an ASCII one that is no letter, and a Windows-1252
    // line or plain UTF-8 (Utf8Bytes::isPlain). False when the line must be decoded.
    [[nodiscard]] bool addLineBytes(QByteArrayView line, ContactRows& batch);
    // Hands the lines read since the last time to the preview.
    void handOver();

    CsvPreviewModel& m_preview;
    std::optional<CsvLineReader> m_reader;
    int m_lines = 0;
    // The lines read and not yet in the preview, and since when the preview has had none.
    ContactRows m_pending;
    QElapsedTimer m_sinceHandOver;
    CsvLineReader::Failure m_failure = CsvLineReader::Failure::None;
    // The highest column the mapping names: no field beyond it is split off.
    size_t m_lastColumn = 0;
    // Kept from line to line, so that a line costs no allocation of its own beyond its text.
    std::vector<QStringView> m_fields;
    std::vector<QByteArrayView> m_byteFields;
    QByteArray m_line;
    QByteArray m_utf8;
    // How lines are split as bytes, taken from the format when the task starts.
    bool m_splitBytes = false;
    char m_delimiterByte = 0;
    std::optional<char> m_qualifierByte;
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};
