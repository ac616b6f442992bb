/*
 * Changes check-box states through setData() and setCellState() while a ModelCheck watches the
 * model.
 */
#include "core/Translations.h"
#include "settings/GatewayListModel.h"
#include "testkit/ModelCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(ItemModels, GatewayListModelKeepsTheRulesOfAModel)
{
    GatewayListModel model(Translations::winPreferencesGatewayslistBoxStandardSMS());
    // Attached before the first change and read after the last, so that it spans them all.
    const ModelCheck check(&model);
    for (int row = 0; row < model.rowCount(); ++row)
        model.setCheckBoxCell(row);
    EXPECT_TRUE(model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole));
    model.setCellState(1, Qt::Checked);
    model.setCellState(0, Qt::Unchecked);
    EXPECT_EQ(check.failures(), QStringList());
}

} // namespace
