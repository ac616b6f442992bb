/*
 * Sets up a single-selection table over its own GatewayListModel and keeps the columns fitted to
 * the viewport. The user cannot drag or click the header; fitColumns() sets the widths, at
 * construction, on each resize and whenever the model reports changed data.
 */
#include "settings/GatewayList.h"

#include "settings/GatewayListModel.h"

#include <QHeaderView>

namespace {

constexpr int rowPixels = 18;
// The empty fifth entry is the column that fitColumns() takes room from, as index 4; moving it
// means changing restColumn too.
const char* const widths = "17%,12%,12%,10%,,19%";

} // namespace

GatewayList::GatewayList(const QString& initialValue, QWidget* parent)
    : QTableView(parent), m_model(new GatewayListModel(initialValue, this))
{
    setModel(m_model);
    setShowGrid(false);
    setWordWrap(false);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(rowPixels);
    verticalHeader()->setDefaultSectionSize(rowPixels);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A stretched last section would override the width computed for it.
    horizontalHeader()->setStretchLastSection(false);
    // A cell that becomes a check box needs room for it.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &GatewayList::fitColumns);
    fitColumns();
}

GatewayList::~GatewayList() = default;

void GatewayList::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

// The first column holds the check box beside the route's name; where its share is too narrow for them, the
// column of the rest gives up the difference.
void GatewayList::fitColumns()
{
    std::vector<int> columns = GatewayListModel::columnWidths(QLatin1String(widths), viewport()->width());
    constexpr std::size_t restColumn = 4;
    const int missing = sizeHintForColumn(0) - columns[0];
    // With a share of 68 and a hint of 90, 22 pixels move from the rest column to the first, so
    // the total stays the same. Nothing moves if the rest column would be left without any width.
    if (missing > 0 && columns.size() > restColumn && columns[restColumn] > missing) {
        columns[0] += missing;
        columns[restColumn] -= missing;
    }
    for (std::size_t column = 0; column < columns.size(); ++column)
        setColumnWidth(static_cast<int>(column), columns[column]);
}
