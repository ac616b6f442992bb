/*
 * Keeps the template texts for a list view and wraps each change in the notifications Qt expects,
 * so that the view stays in step. data() gives two forms of a text, a single line for display and
 * the unchanged one for the editor. Editing is guarded twice by m_editable: flags() tells the view
 * whether a row can be edited, and setData() refuses a write while it is off.
 */
#include "messages/TemplateListModel.h"

#include "platform/LineEnds.h"

TemplateListModel::TemplateListModel(QObject* parent) : QAbstractListModel(parent) {}

TemplateListModel::~TemplateListModel() = default;

void TemplateListModel::setTexts(QStringList texts)
{
    beginResetModel();
    m_texts = std::move(texts);
    endResetModel();
}

int TemplateListModel::append(const QString& text)
{
    // The old size is the new row's number: with three texts the fourth gets row 3.
    const int row = static_cast<int>(m_texts.size());
    beginInsertRows(QModelIndex(), row, row);
    m_texts.append(text);
    endInsertRows();
    return row;
}

void TemplateListModel::remove(int row)
{
    // Checked before beginRemoveRows(), which must not announce a row that does not exist; -1 for
    // no selection ends here.
    if (row < 0 || row >= m_texts.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_texts.removeAt(row);
    endRemoveRows();
}

int TemplateListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_texts.size());
}

QVariant TemplateListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_texts.size())
        return {};
    const QString& text = m_texts.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        // One line per row: a template that runs over several lines shows them side by side.
        return LineEnds::oneLine(text);
    case Qt::EditRole:
        // The editor gets the text with its own line ends; given the display form, it would write
        // the blanks back in their place.
        return text;
    default:
        return {};
    }
}

bool TemplateListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_editable || role != Qt::EditRole || !index.isValid() || index.row() >= m_texts.size())
        return false;
    m_texts[index.row()] = value.toString();
    // Both roles are named because the displayed line is made from the edited text.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags TemplateListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (m_editable)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant TemplateListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_heading;
    return {};
}
