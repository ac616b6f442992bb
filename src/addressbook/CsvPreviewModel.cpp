/*
 * Feeds table views from the contact rows it holds. Each change to the rows stands between the
 * begin and end calls that Qt asks for, so attached views follow it without a reset and keep their
 * selection and scroll position. Cells become strings only when a view asks for them, cut short
 * for display and whole for editing.
 */
#include "addressbook/CsvPreviewModel.h"

#include <array>

namespace {

constexpr qsizetype shownChars = 1000;

} // namespace

CsvPreviewModel::CsvPreviewModel(QObject* parent) : QAbstractTableModel(parent) {}

CsvPreviewModel::~CsvPreviewModel() = default;

void CsvPreviewModel::append(const ContactRows& rows)
{
    if (rows.empty())
        return;
    const int first = size();
    // Qt takes the last row inclusively: 3 rows added to 5 are rows 5 to 7. An empty batch would
    // put the last before the first, hence the return above.
    beginInsertRows(QModelIndex(), first, first + rows.size() - 1);
    m_rows.appendAll(rows);
    endInsertRows();
}

void CsvPreviewModel::append(ContactRows&& rows)
{
    if (rows.empty())
        return;
    const int first = size();
    beginInsertRows(QModelIndex(), first, first + rows.size() - 1);
    m_rows.appendAll(std::move(rows));
    endInsertRows();
}

void CsvPreviewModel::insert(int position, const Contact& row)
{
    // The caller keeps position between 0 and size(); size() itself appends.
    beginInsertRows(QModelIndex(), position, position);
    m_rows.insert(position, row);
    endInsertRows();
}

Contact CsvPreviewModel::take(int row)
{
    // Copied out first, since after the removal the row number stands for the next contact.
    Contact taken = m_rows.contact(row);
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.remove(row);
    endRemoveRows();
    return taken;
}

QString CsvPreviewModel::shown(const QString& text)
{
    // A text of exactly 1000 characters comes back unchanged; a longer one ends in an ellipsis.
    if (text.size() <= shownChars)
        return text;
    return text.left(shownChars) + QChar(0x2026);
}

int CsvPreviewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : size();
}

int CsvPreviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ContactRows::FieldCount;
}

QVariant CsvPreviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= size() || index.column() >= ContactRows::FieldCount)
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const QString cell = m_rows.field(index.row(), static_cast<ContactRows::Field>(index.column()));
    return role == Qt::DisplayRole ? shown(cell) : cell;
}

QVariant CsvPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The headings have to stand in the order of ContactRows::Field, because data() casts the
    // column number straight to it.
    static const std::array<QString, 4> headings = {QStringLiteral("Nachname"), QStringLiteral("Vorname"),
                                                    QStringLiteral("Firma"), QStringLiteral("Handynr.")};
    return section >= 0 && section < 4 ? headings[static_cast<size_t>(section)] : QString();
}
