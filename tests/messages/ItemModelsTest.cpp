/*
 * Puts the template list and the sent list through a series of changes while a ModelCheck watches
 * the model, and expects it to have no failures to report.
 */
#include "core/SentRows.h"
#include "messages/SentListModel.h"
#include "messages/TemplateListModel.h"
#include "testkit/ModelCheck.h"

#include <gtest/gtest.h>

namespace {

// Rows differ in id and statusId alone; applyStatus() finds its row by the statusId.
void addSent(SentRows& rows, qint64 id, const char* statusId)
{
    rows.append(id, {"01.02.2026", "10:00", "Gateway 1", "0171", "Hallo", "", statusId, ""});
}

TEST(ItemModels, TemplateListModelKeepsTheRulesOfAModel)
{
    TemplateListModel model;
    // Created before the first change, so that it sees the whole series.
    const ModelCheck check(&model);
    model.setTexts({QStringLiteral("Bin gleich da"), QStringLiteral("Bis später")});
    model.setEditable(true);
    model.append(QStringLiteral("Neu"));
    // Row 2 is the text just appended after the first two.
    EXPECT_TRUE(model.setData(model.index(2, 0), QStringLiteral("Anders")));
    model.remove(0);
    model.setTexts({});
    EXPECT_EQ(check.failures(), QStringList());
}

TEST(ItemModels, SentListModelKeepsTheRulesOfAModel)
{
    SentListModel model;
    const ModelCheck check(&model);
    model.setHeadings(SentListModel::headingsFrom(QStringLiteral("ID\tZeit\tDatum\tGateway\tEmpfänger\tText")));
    SentRows rows;
    addSent(rows, 1, "4711");
    addSent(rows, 2, "4712");
    model.setRows(std::move(rows));
    // Returns the number of rows changed: one of the two carries "4712".
    EXPECT_EQ(model.applyStatus(QStringLiteral("4712"), QStringLiteral("100"), QStringLiteral("10:05")), 1);
    model.setRows({});
    EXPECT_EQ(check.failures(), QStringList());
}

} // namespace
