/*
 * Takes a ReceiverListModel from two rows to one and then to none, with a ModelCheck attached
 * before the first change, and expects no recorded failures.
 */
#include "core/ReceiverRows.h"
#include "mainwindow/ReceiverListModel.h"
#include "testkit/ModelCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(ItemModels, ReceiverListModelKeepsTheRulesOfAModel)
{
    ReceiverListModel model;
    const ModelCheck check(&model);
    model.setEntries(ReceiverRows::fromTexts({QStringLiteral("Maier, Anna <0171>"), QStringLiteral("Koch <0172>")}));
    model.setEntries(ReceiverRows::fromTexts({QStringLiteral("Koch <0172>")}));
    model.setEntries(ReceiverRows());
    EXPECT_EQ(check.failures(), QStringList());
}

} // namespace
