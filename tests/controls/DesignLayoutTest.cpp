/*
 * Checks how controls designed for one window size are placed at another: first the bare
 * calculation on rectangles, then a live window with a tab page whose controls are given in window
 * coordinates. The second test depends on the order of adding the page, following its parent and
 * applying the layout.
 */
#include "controls/DesignLayout.h"

#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using Lock = DesignLayout::Lock;
using Locks = DesignLayout::Locks;

TEST(DesignLayout, LocksDecideWhatFollowsTheGrownContent)
{
    struct Case
    {
        const char* name;
        Locks locks;
        QRect expected;
    };
    const QSize design(400, 300);
    // Growth is 50 across and 80 down. A bottom lock alone moves y from 20 to 100; with a top lock
    // as well, y stays and the height goes from 30 to 110.
    const QSize grown(450, 380);
    const QRect place(10, 20, 100, 30);
    const Case cases[] = {
        {"top left stays", Locks(Lock::Left) | Lock::Top, {10, 20, 100, 30}},
        {"bottom keeps its distance", Locks(Lock::Left) | Lock::Bottom, {10, 100, 100, 30}},
        {"top and bottom stretch", Locks(Lock::Left) | Lock::Top | Lock::Bottom, {10, 20, 100, 110}},
        {"right keeps its distance", Locks(Lock::Right) | Lock::Top, {60, 20, 100, 30}},
        {"left and right stretch", Locks(Lock::Left) | Lock::Right | Lock::Top, {10, 20, 150, 30}},
        {"all four stretch both ways", Locks(Lock::Left) | Lock::Right | Lock::Top | Lock::Bottom, {10, 20, 150, 110}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DesignLayout::placeFor(place, c.locks, design, grown), c.expected);
    }
}

// Controls on a tab page are designed in the window's coordinates, wherever the page lands.
TEST(DesignLayout, ControlsInsideOtherWidgetsStandAtTheirDesignedPlaceAndFollowTheWindow)
{
    QWidget content;
    content.resize(400, 300);
    DesignLayout layout(content, {400, 300});
    auto* tabs =
        layout.add<QTabWidget>(&content, "tabs", {20, 10, 360, 280}, Locks(Lock::Left) | Lock::Top | Lock::Bottom);
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("Page"));
    // The tab widget gives the page a new parent in addTab, so that parent can only be asked for
    // afterwards.
    layout.follow(page->parentWidget());
    auto* top = layout.add<QLabel>(page, "top", {50, 60, 80, 20});
    auto* bottom = layout.add<QLabel>(page, "bottom", {50, 250, 80, 20}, Locks(Lock::Left) | Lock::Bottom);
    content.show();
    layout.apply();
    EXPECT_EQ(top->objectName(), QStringLiteral("top"));

    const auto inContent = [&](QWidget* widget) {
        return QRect(widget->mapTo(&content, QPoint(0, 0)), widget->size());
    };
    EXPECT_EQ(inContent(top), QRect(50, 60, 80, 20));
    EXPECT_EQ(inContent(bottom), QRect(50, 250, 80, 20));

    // Shrinking by 100 lifts the bottom label from 250 to 150 and shortens the tabs from 280 to
    // 180.
    content.resize(400, 200);
    // Lets pending events run, so that the layout has followed the resize.
    QTest::qWait(0);
    EXPECT_EQ(inContent(top), QRect(50, 60, 80, 20));
    EXPECT_EQ(inContent(bottom), QRect(50, 150, 80, 20));
    EXPECT_EQ(tabs->geometry(), QRect(20, 10, 360, 180));
}

} // namespace
