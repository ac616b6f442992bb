/*
 * Runs five item models through inserts, edits, moves and removals while a ModelCheck watches each
 * one. The check is attached while the model is still untouched, so the first fill is watched as
 * well as the later changes. The tests assert little about contents: the verdict is the list of
 * failures the check has gathered, read once after the last change.
 */
#include "addressbook/ColumnMappingModel.h"
#include "addressbook/ContactListModel.h"
#include "addressbook/CsvPreviewModel.h"
#include "addressbook/GroupListModel.h"
#include "addressbook/ImportColumnsModel.h"
#include "core/ContactGroups.h"
#include "core/ContactRows.h"
#include "testkit/ModelCheck.h"

#include <gtest/gtest.h>

namespace {

// Builds rows with ids from 1 to count and phones ending in the id, so contacts(3) ends with id 3
// and phone 01713. The company is a null string.
ContactRows contacts(int count)
{
    ContactRows rows;
    for (int i = 1; i <= count; ++i)
        rows.append(Contact{i, QStringLiteral("Name %1").arg(i), QStringLiteral("Vorname"), QString(),
                            QStringLiteral("0171%1").arg(i)});
    return rows;
}

// Each model is filled, edited and emptied the way its window does, under Qt's model tester.
TEST(ItemModels, ContactListModelKeepsTheRulesOfAModel)
{
    ContactListModel model;
    const ModelCheck check(&model);
    model.setContacts(contacts(3));
    model.setEditable(true);
    EXPECT_TRUE(model.setData(model.index(1, 0), QStringLiteral("Neu")));
    model.append(Contact{9, QStringLiteral("Anders"), {}, {}, QStringLiteral("0172")});
    model.remove(0);
    model.setEditable(false);
    model.setContacts(ContactRows());
    EXPECT_EQ(check.failures(), QStringList());
}

TEST(ItemModels, GroupListModelKeepsTheRulesOfAModel)
{
    GroupListModel model({QStringLiteral("Gruppen")});
    const ModelCheck check(&model);
    model.setGroups({ContactGroup{1, QStringLiteral("Alle"), 4}, ContactGroup{2, QStringLiteral("Freunde"), 1}});
    model.setEditable(true);
    EXPECT_TRUE(model.setData(model.index(1, GroupListModel::Text), QStringLiteral("Familie")));
    model.append(ContactGroup{3, QStringLiteral("Neu"), std::nullopt});
    model.remove(1);
    model.setGroups({});
    EXPECT_EQ(check.failures(), QStringList());
}

TEST(ItemModels, ColumnMappingModelKeepsTheRulesOfAModel)
{
    ColumnMappingModel model;
    const ModelCheck check(&model);
    for (const char* text : {"Name\tMaier", "Vorname\tAnna", "Telefon\t0171"})
        model.appendText(QString::fromUtf8(text));
    // Three rows are numbered 0 to 2, so the target 3 lies past the last one; the second move goes
    // the other way, up to the top.
    model.moveRow(0, 3);
    model.moveRow(2, 0);
    model.remove(1);
    EXPECT_EQ(check.failures(), QStringList());
}

TEST(ItemModels, ImportColumnsModelKeepsTheRulesOfAModel)
{
    ImportColumnsModel model;
    const ModelCheck check(&model);
    model.append({{1, QStringLiteral("Maier")}, {2, QStringLiteral("Anna")}});
    model.append({{3, QStringLiteral("0171")}});
    model.clear();
    EXPECT_EQ(check.failures(), QStringList());
}

TEST(ItemModels, CsvPreviewModelKeepsTheRulesOfAModel)
{
    CsvPreviewModel model;
    const ModelCheck check(&model);
    model.append(contacts(3));
    const Contact taken = model.take(1);
    model.insert(0, taken);
    // Ids 1 and 2 come in a second time here, into a model that already holds rows.
    model.append(contacts(2));
    EXPECT_EQ(check.failures(), QStringList());
}

} // namespace
