#include "controls/ListBox.h"
#include "controls/ShadedRowDelegate.h"

#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ListBoxFixture : public ::testing::Test
{
protected:
    ListBoxFixture()
    {
        m_model.setStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
        m_list.setModel(&m_model);
        m_list.resize(200, 150);
        m_list.show();
    }

    [[nodiscard]] QRect rowRect(int row) const { return m_list.visualRect(m_model.index(row, 0)); }

    QStringListModel m_model;
    ListBox m_list;
};

TEST_F(ListBoxFixture, EvenRowsAreShadedUnlessSelectedAndEveryRowIsTwentyHigh)
{
    m_list.setListIndex(2);
    const QImage image = m_list.viewport()->grab().toImage();
    struct Case
    {
        int row;
        bool shaded;
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{3, false}}) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(rowRect(c.row).height(), 20);
        // Right of the text, where only the ground shows.
        const QColor ground = image.pixelColor(rowRect(c.row).right() - 5, rowRect(c.row).center().y());
        EXPECT_EQ(ground == ShadedRowDelegate::shade(), c.shaded) << ground.name().toStdString();
    }
    const QColor selected = image.pixelColor(rowRect(2).right() - 5, rowRect(2).center().y());
    const QColor odd = image.pixelColor(rowRect(1).right() - 5, rowRect(1).center().y());
    EXPECT_NE(selected, odd);
}

TEST_F(ListBoxFixture, SelectionIsOneRowOrNone)
{
    EXPECT_EQ(m_list.ListIndex(), -1);
    m_list.setListIndex(3);
    EXPECT_EQ(m_list.ListIndex(), 3);
    QTest::mouseClick(m_list.viewport(), Qt::LeftButton, {}, rowRect(1).center());
    EXPECT_EQ(m_list.ListIndex(), 1);
    m_list.setListIndex(-1);
    EXPECT_EQ(m_list.ListIndex(), -1);
    m_list.setListIndex(4);
    EXPECT_EQ(m_list.ListIndex(), -1);
}

TEST_F(ListBoxFixture, ADoubleClickOnARowOrBelowTheRowsIsReported)
{
    QSignalSpy doubleClicks(&m_list, &ListBox::doubleClick);
    QTest::mouseDClick(m_list.viewport(), Qt::LeftButton, {}, rowRect(1).center());
    EXPECT_EQ(doubleClicks.count(), 1);
    QTest::mouseDClick(m_list.viewport(), Qt::LeftButton, {}, QPoint(10, m_list.viewport()->height() - 5));
    EXPECT_EQ(doubleClicks.count(), 2);
}

TEST_F(ListBoxFixture, AnOpenCellEditorIsTakenIntoTheModel)
{
    m_list.setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_list.setListIndex(1);
    m_list.setFocus();
    QTest::keyClick(&m_list, Qt::Key_F2);
    ASSERT_TRUE(m_list.isEditingCell());
    auto* editor = qobject_cast<QLineEdit*>(m_list.indexWidget(m_model.index(1, 0)));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("neu"));
    m_list.commitOpenEditor();
    EXPECT_FALSE(m_list.isEditingCell());
    EXPECT_EQ(m_model.stringList().at(1), QStringLiteral("neu"));
    m_list.commitOpenEditor();
    EXPECT_EQ(m_model.stringList().at(1), QStringLiteral("neu"));
}

} // namespace
