/*
 * Serves the sent log to a table view from the rows held in m_rows, making text or an icon for a
 * cell when the view asks for it. setRows() swaps the whole log inside a model reset;
 * applyStatus() later changes single rows and announces them. data() brings the parts together:
 * the picture column goes through picture(), the text columns through text(). message() and
 * rowOf() lead a window from a row to its record and from an id back to its row.
 */
#include "messages/SentListModel.h"

#include "messages/DeliveryStatus.h"
#include "platform/LineEnds.h"

#include <QPixmap>

SentListModel::SentListModel(QObject* parent) : QAbstractTableModel(parent)
{
    // Position 0 holds the picture of status "100", position 5 that of "105"; the table of codes
    // in picture() has to keep the same order.
    for (size_t code = 0; code < m_pictures.size(); ++code)
        m_pictures[code] = QIcon(QPixmap::fromImage(DeliveryStatus::picture(QString::number(100 + code))));
}

SentListModel::~SentListModel() = default;

QStringList SentListModel::headingsFrom(const QString& localizedList)
{
    const QStringList names = localizedList.split(QLatin1Char('\t'));
    // value() gives an empty heading for a name the list lacks, so a short list leaves columns
    // unnamed instead of reading past its end.
    const auto name = [&names](int i) { return names.value(i); };
    QStringList headings(ColumnCount);
    headings[StatusPicture] = QString();
    headings[DateTime] = name(2) + QStringLiteral(" / ") + name(1);
    headings[Gateway] = name(3);
    headings[Receiver] = name(4);
    headings[Text] = name(5);
    headings[Id] = name(0);
    return headings;
}

void SentListModel::setHeadings(const QStringList& headings)
{
    m_headings = headings;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

void SentListModel::setRows(SentRows rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

std::optional<SentMessage> SentListModel::message(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return std::nullopt;
    return m_rows.message(row);
}

int SentListModel::rowOf(qint64 id) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.id(row) == id)
            return row;
    }
    return -1;
}

int SentListModel::applyStatus(const QString& messageId, const QString& status, const QString& statusTime)
{
    // Converted once, so that the scan compares stored bytes and builds no string per row. It runs
    // to the last row because several rows can carry the same message id.
    const QByteArray id = messageId.toUtf8();
    int changed = 0;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.utf8(row, SentMessage::StatusId) != id)
            continue;
        // Stored before the signal, since a view may read the cells again as soon as it hears of
        // the change.
        m_rows.setStatus(row, status, statusTime);
        emit dataChanged(index(row, StatusPicture), index(row, Id));
        ++changed;
    }
    return changed;
}

int SentListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int SentListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SentListModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1 and ends here too.
    const int row = index.row();
    if (row < 0 || row >= m_rows.size())
        return {};
    if (role == Qt::DecorationRole && index.column() == StatusPicture) {
        const QIcon icon = picture(row);
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case DateTime:
        return QString(text(row, SentMessage::Date) + QLatin1Char(' ') + text(row, SentMessage::Time));
    case Gateway:
        return text(row, SentMessage::Gateway);
    case Receiver:
        return LineEnds::oneLine(text(row, SentMessage::Receiver));
    case Text:
        return LineEnds::oneLine(text(row, SentMessage::Text));
    case Id:
        return QString::number(m_rows.id(row));
    default:
        return {};
    }
}

QVariant SentListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return m_headings.value(section);
}

Qt::ItemFlags SentListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QIcon SentListModel::picture(int row) const
{
    // "102" is found at position 2 and gives m_pictures[2]. A status that matches no code, an
    // empty one included, gives a null icon, which data() turns into an empty value.
    static const char* const codes[] = {"100", "101", "102", "103", "104", "105"};
    const QByteArrayView status = m_rows.utf8(row, SentMessage::Status);
    for (size_t code = 0; code < m_pictures.size(); ++code) {
        if (status == QByteArrayView(codes[code]))
            return m_pictures[code];
    }
    return {};
}
