/*
 * Builds the gateway list model from tab-separated text and checks what a view gets to see of it.
 * The default texts carry a seventh column, which the model's own accessors reach but the Qt
 * interface does not offer. Further tests cover the check boxes, which are switched on row by row,
 * and the sharing out of a width among columns.
 */
#include "settings/GatewayListModel.h"
#include "core/Translations.h"

#include <gtest/gtest.h>

namespace {

TEST(GatewayListModel, TheDefaultTextsGiveSixColumnsAndTheirRows)
{
    const struct
    {
        const char* name;
        QString text;
        QStringList firstCells;
    } cases[] = {
        {"standard",
         Translations::winPreferencesGatewayslistBoxStandardSMS(),
         {QStringLiteral("Gateway 1"), QStringLiteral("Gateway 2"), QStringLiteral("Gateway 3"),
          QStringLiteral("Gateway 4")}},
        {"smart",
         Translations::winPreferencesGatewayslistBoxSmartSMS(),
         {QStringLiteral("Gateway 20"), QStringLiteral("Gateway 21")}},
        {"high quality",
         Translations::winPreferencesGatewayslistBoxHighQualitySMS(),
         {QStringLiteral("Gateway 10"), QStringLiteral("Gateway 11")}},
    };
    const QStringList headings = {QStringLiteral("Gateway"),
                                  QStringLiteral("Absender"),
                                  QStringLiteral("Versand"),
                                  QStringLiteral("Zeichen"),
                                  QStringLiteral("Massen- & Gruppenversand"),
                                  QStringLiteral("Versandbericht")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GatewayListModel model(c.text);
        // Both counts are asserted first, because the loops below take their bounds from the model
        // and would pass without a single check if it were empty.
        ASSERT_EQ(model.columnCount(), 6);
        ASSERT_EQ(model.rowCount(), c.firstCells.size());
        for (int column = 0; column < model.columnCount(); ++column)
            EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), headings.value(column));
        // Column 6 is the seventh: headerData() has nothing for it, while heading() still returns
        // its text.
        EXPECT_FALSE(model.headerData(6, Qt::Horizontal).isValid());
        EXPECT_EQ(model.heading(6), QStringLiteral("Kosten/SMS"));
        for (int row = 0; row < model.rowCount(); ++row) {
            EXPECT_EQ(model.data(model.index(row, 0)).toString(), c.firstCells.value(row));
            // The price cell of older versions is kept, out of sight.
            EXPECT_EQ(model.Cell(row, 6), QStringLiteral("bitte AppKey eingeben"));
            for (int column = 0; column < model.columnCount(); ++column)
                EXPECT_NE(model.data(model.index(row, column)).toString(), QStringLiteral("bitte AppKey eingeben"));
        }
    }
}

TEST(GatewayListModel, OnlyCheckBoxCellsCarryAState)
{
    // Tabs part the cells and \r parts the rows. The first row gives the headings, so this makes
    // two columns and the three rows x, y and z.
    GatewayListModel model(QStringLiteral("A\tB\rx\t1\ry\t2\rz\t3"));
    model.setCheckBoxCell(0);
    model.setCheckBoxCell(2);
    // There is no row 7. The call must do no harm, and the state of that row reads as unchecked
    // below.
    model.setCheckBoxCell(7);
    EXPECT_TRUE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(model.flags(model.index(1, 0)).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(model.flags(model.index(0, 1)).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(model.data(model.index(1, 0), Qt::CheckStateRole).isValid());

    EXPECT_TRUE(model.setData(model.index(2, 0), Qt::Checked, Qt::CheckStateRole));
    // Row 1 was given no check box, so the change is refused and its state stays unchecked.
    EXPECT_FALSE(model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    model.setCellState(0, Qt::PartiallyChecked);
    EXPECT_EQ(model.CellState(0), Qt::PartiallyChecked);
    EXPECT_EQ(model.CellState(1), Qt::Unchecked);
    EXPECT_EQ(model.CellState(2), Qt::Checked);
    EXPECT_EQ(model.CellState(7), Qt::Unchecked);
}

TEST(GatewayListModel, ColumnWidthsShareTheRestAmongEmptyEntries)
{
    // The percentages add up to 70, so the one empty entry gets the remaining 30 percent of 1000,
    // which is 300.
    EXPECT_EQ(GatewayListModel::columnWidths(QStringLiteral("17%,12%,12%,10%,,19%"), 1000),
              (std::vector<int>{170, 120, 120, 100, 300, 190}));
    // A trailing comma counts as one more empty entry: the 50 left over are split into 25 and 25.
    EXPECT_EQ(GatewayListModel::columnWidths(QStringLiteral("50%,,"), 100), (std::vector<int>{50, 25, 25}));
    // 80 and 40 already exceed the 100 available. The empty entry gets 0 and not -20, and the
    // fixed widths are not scaled down.
    EXPECT_EQ(GatewayListModel::columnWidths(QStringLiteral("80%,40%,"), 100), (std::vector<int>{80, 40, 0}));
}

} // namespace
