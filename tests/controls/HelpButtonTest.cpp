/*
 * Checks a round button that decides by a picture mask which pixels belong to it, and that reports
 * presses, drags, releases and clicks as signals. Most tests place one button in a window, send it
 * mouse events in the button's own coordinates, and compare its look and the number of Action
 * signals. The look depends on several states at once: the press, the pointer position, the
 * enabled flag, Deactivate and whether the window is active. Tests that expect a Normal or Pushed
 * look therefore activate the window first. The last test grabs the painted pixels instead of
 * asking for the look.
 */
#include "controls/HelpButton.h"

#include "testkit/Windows.h"

#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <vector>

#include <gtest/gtest.h>

namespace {

using Look = HelpButton::Look;

// The centre of the 25 x 25 button, and points off its round face.
const QPoint centre(12, 12);
// Inside the 25 x 25 rectangle but off the round face, so the widget gets the event and has to
// turn it down by its mask.
const QPoint corner(1, 1);
// Beyond the button's rectangle, yet still inside the fixture's window: with the button at (10,
// 10) this is (50, 50) of 120 x 60.
const QPoint outside(40, 40);

// Holds the two integers of a mouse signal, so that whole sequences can be compared as vectors.
struct Position
{
    int x;
    int y;

    friend bool operator==(const Position&, const Position&) = default;
};

// Owns the window by value; the button is its child and is deleted with it. Showing is left to
// showActive, so that a test can connect its own handlers before the first show.
class HelpButtonWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window.setObjectName(QStringLiteral("helpButtonWindow"));
        m_window.resize(120, 60);
        m_button = new HelpButton(&m_window);
        m_button->setObjectName(QStringLiteral("HelpButton1"));
        m_button->move(10, 10);
        // Reads the look at the moment Action is raised, because the button is back to Normal by
        // the time a test can check it afterwards.
        QObject::connect(m_button, &HelpButton::Action, &m_window,
                         [this] { m_looksDuringAction.push_back(m_button->look()); });
    }

    void TearDown() override { closeAllWindows(); }

    // Returns once the window is active, since an inactive window makes the button look Disabled.
    void showActive()
    {
        m_window.show();
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }

    // Each Action adds exactly one entry, so the length of the list is the number of clicks since
    // the test began.
    [[nodiscard]] int actions() const { return static_cast<int>(m_looksDuringAction.size()); }

    QWidget m_window;
    HelpButton* m_button = nullptr;
    // Never cleared during a test, so the counts add up: a second click gives 2.
    std::vector<Look> m_looksDuringAction;
};

} // namespace

TEST(HelpButtonHitTest, OnlyPixelsDarkInEveryColourAreOnTheButton)
{
    // Four columns by two rows, so the valid points run from (0, 0) to (3, 1). The pixels sit on
    // both sides of the limit: a channel of 99 still counts as dark, 100 does not.
    QImage mask(4, 2, QImage::Format_RGB32);
    mask.setPixel(0, 0, qRgb(99, 99, 99));
    // One channel at the limit is enough to miss, even with the other two at 0. A test on the
    // average brightness, here about 33, would wrongly take this pixel as a hit.
    mask.setPixel(1, 0, qRgb(100, 0, 0));
    mask.setPixel(2, 0, qRgb(0, 100, 0));
    mask.setPixel(3, 0, qRgb(0, 0, 100));
    mask.setPixel(0, 1, qRgb(0, 0, 0));
    mask.setPixel(1, 1, qRgb(255, 255, 255));
    mask.setPixel(2, 1, qRgb(99, 0, 99));
    mask.setPixel(3, 1, qRgb(128, 128, 128));

    struct Case
    {
        const char* name;
        QPoint point;
        bool hit;
    };
    // The last four points lie one step outside each edge and must give false without reading a
    // pixel.
    const Case cases[] = {
        {"99, 99, 99", {0, 0}, true},
        {"red 100", {1, 0}, false},
        {"green 100", {2, 0}, false},
        {"blue 100", {3, 0}, false},
        {"black", {0, 1}, true},
        {"white", {1, 1}, false},
        {"99, 0, 99", {2, 1}, true},
        {"grey", {3, 1}, false},
        {"left of the mask", {-1, 0}, false},
        {"above the mask", {0, -1}, false},
        {"right of the mask", {4, 0}, false},
        {"below the mask", {0, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HelpButton::maskHit(mask, c.point), c.hit);
    }
    // A null image has no pixels, so even (0, 0) is a miss.
    EXPECT_FALSE(HelpButton::maskHit(QImage(), QPoint(0, 0)));
}

TEST(HelpButtonHitTest, TheRoundFaceIsClickableNotItsCorners)
{
    HelpButton button;
    EXPECT_EQ(button.size(), QSize(25, 25));
    EXPECT_TRUE(button.isOnButton(centre));
    // The same column as the corner point, x = 1, but at half height, where the circle reaches
    // almost to the edge. Together with (12, 23) this shows that the face fills the rectangle and
    // only its corners are cut off.
    EXPECT_TRUE(button.isOnButton(QPoint(1, 12)));
    EXPECT_TRUE(button.isOnButton(QPoint(12, 23)));
    EXPECT_FALSE(button.isOnButton(QPoint(0, 0)));
    EXPECT_FALSE(button.isOnButton(corner));
    EXPECT_FALSE(button.isOnButton(QPoint(24, 24)));
    // A larger button has no mask beyond its pictures.
    button.resize(60, 60);
    EXPECT_FALSE(button.isOnButton(outside));
}

// Action comes with the release, not the press, and while the look is still Pushed; the look
// changes back only after the handlers have run.
TEST_F(HelpButtonWindow, AClickOnTheFaceRaisesActionOnceWhilePushed)
{
    showActive();
    EXPECT_EQ(m_button->look(), Look::Normal);
    QTest::mousePress(m_button, Qt::LeftButton, {}, centre);
    EXPECT_EQ(m_button->look(), Look::Pushed);
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, centre);
    EXPECT_EQ(actions(), 1);
    EXPECT_EQ(m_looksDuringAction, std::vector<Look>{Look::Pushed});
    EXPECT_EQ(m_button->look(), Look::Normal);
}

// The press decides who owns the gesture. Moving onto the face afterwards does not turn a refused
// press into a click.
TEST_F(HelpButtonWindow, APressOnACornerIsNotTaken)
{
    showActive();
    QTest::mousePress(m_button, Qt::LeftButton, {}, corner);
    EXPECT_EQ(m_button->look(), Look::Normal);
    QTest::mouseMove(m_button, centre);
    EXPECT_EQ(m_button->look(), Look::Normal);
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, centre);
    EXPECT_EQ(actions(), 0);
}

// Only the place of the release decides about the click, while the look follows the pointer in
// between. The first gesture ends off the face and counts 0, the second leaves, returns and counts
// 1.
TEST_F(HelpButtonWindow, APressFollowsThePointerOffAndBackOn)
{
    showActive();
    QTest::mousePress(m_button, Qt::LeftButton, {}, centre);
    QTest::mouseMove(m_button, outside);
    EXPECT_EQ(m_button->look(), Look::Normal);
    // One pixel away from the centre on each axis, so returning anywhere on the face pushes the
    // button again, not just at the point of the press.
    QTest::mouseMove(m_button, QPoint(13, 11));
    EXPECT_EQ(m_button->look(), Look::Pushed);
    QTest::mouseMove(m_button, corner);
    EXPECT_EQ(m_button->look(), Look::Normal);
    // Released off the face: no click.
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, corner);
    EXPECT_EQ(actions(), 0);

    QTest::mousePress(m_button, Qt::LeftButton, {}, centre);
    QTest::mouseMove(m_button, outside);
    QTest::mouseMove(m_button, centre);
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, centre);
    EXPECT_EQ(actions(), 1);
    EXPECT_EQ(m_button->look(), Look::Normal);
}

// A MouseDown handler that returns true takes over the gesture. The button then stays Normal,
// passes moves and the release on, even from outside its rectangle, and raises no Action.
TEST_F(HelpButtonWindow, AnOwnerThatTakesThePressGetsItsDragAndRelease)
{
    std::vector<Position> downs;
    std::vector<Position> drags;
    std::vector<Position> ups;
    // Connected before the press, as its return value is what the button goes by while handling
    // that press.
    QObject::connect(m_button, &HelpButton::MouseDown, &m_window, [&downs](int x, int y) {
        downs.push_back({x, y});
        return true;
    });
    QObject::connect(m_button, &HelpButton::MouseDrag, &m_window, [&drags](int x, int y) { drags.push_back({x, y}); });
    QObject::connect(m_button, &HelpButton::MouseUp, &m_window, [&ups](int x, int y) { ups.push_back({x, y}); });
    showActive();

    QTest::mousePress(m_button, Qt::LeftButton, {}, centre);
    EXPECT_EQ(m_button->look(), Look::Normal);
    QTest::mouseMove(m_button, outside);
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, outside);

    // The positions are relative to the button: the press arrives as (12, 12), where window
    // coordinates would give (22, 22).
    EXPECT_EQ(downs, (std::vector<Position>{{12, 12}}));
    EXPECT_EQ(drags, (std::vector<Position>{{40, 40}}));
    EXPECT_EQ(ups, (std::vector<Position>{{40, 40}}));
    EXPECT_EQ(actions(), 0);
    EXPECT_EQ(m_button->look(), Look::Normal);
}

// The handler is asked, returns false, and the button goes on with its usual click.
TEST_F(HelpButtonWindow, AnOwnerThatLeavesThePressToTheButtonGetsAClick)
{
    int downs = 0;
    QObject::connect(m_button, &HelpButton::MouseDown, &m_window, [&downs](int, int) {
        ++downs;
        return false;
    });
    showActive();
    QTest::mouseClick(m_button, Qt::LeftButton, {}, centre);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(actions(), 1);
}

// A push from code looks like a click to the handlers, with the Pushed look during Action. Once
// the button is disabled, neither push nor the mouse raises the count above 1.
TEST_F(HelpButtonWindow, PushClicksFromCodeOnlyWhenEnabled)
{
    showActive();
    m_button->push();
    EXPECT_EQ(m_looksDuringAction, std::vector<Look>{Look::Pushed});
    EXPECT_EQ(m_button->look(), Look::Normal);

    m_button->setEnabled(false);
    m_button->push();
    EXPECT_EQ(actions(), 1);
    QTest::mouseClick(m_button, Qt::LeftButton, {}, centre);
    EXPECT_EQ(actions(), 1);
}

// Deactivate changes just the look; unlike setEnabled(false) it blocks neither the mouse nor push.
TEST_F(HelpButtonWindow, ADeactivatedButtonLooksDisabledAndStillClicks)
{
    showActive();
    m_button->Deactivate();
    EXPECT_EQ(m_button->look(), Look::Disabled);
    QTest::mouseClick(m_button, Qt::LeftButton, {}, centre);
    EXPECT_EQ(actions(), 1);
    m_button->push();
    EXPECT_EQ(actions(), 2);
    m_button->Activate();
    EXPECT_EQ(m_button->look(), Look::Normal);
}

// Activate brings back the look without showing the widget, so a button hidden on purpose stays
// hidden.
TEST_F(HelpButtonWindow, ActivateLeavesAHiddenButtonHidden)
{
    showActive();
    m_button->hide();
    m_button->Deactivate();
    m_button->Activate();
    EXPECT_TRUE(m_button->isHidden());
    EXPECT_EQ(m_button->look(), Look::Normal);
}

// Two separate states lead to the Disabled look. Activate takes back only Deactivate, so the
// enabled flag still holds the look at Disabled.
TEST_F(HelpButtonWindow, ADisabledButtonLooksDisabledWhateverElse)
{
    showActive();
    m_button->setEnabled(false);
    EXPECT_EQ(m_button->look(), Look::Disabled);
    m_button->Deactivate();
    EXPECT_EQ(m_button->look(), Look::Disabled);
    m_button->Activate();
    EXPECT_EQ(m_button->look(), Look::Disabled);
}

TEST_F(HelpButtonWindow, AnInactiveWindowShowsTheButtonDisabled)
{
    showActive();
    // A second top-level window takes the activation away from the fixture's window without
    // touching the button itself.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(m_button->look(), Look::Disabled);

    m_window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    EXPECT_EQ(m_button->look(), Look::Normal);
}

TEST_F(HelpButtonWindow, OpenIsRaisedOnceWhenFirstShown)
{
    // The spy has to be in place before the window is shown, or it would miss the one signal.
    QSignalSpy opened(m_button, &HelpButton::Open);
    showActive();
    EXPECT_EQ(opened.count(), 1);
    // Hiding and showing again must not raise Open a second time.
    m_window.hide();
    m_window.show();
    EXPECT_EQ(opened.count(), 1);
}

// Draws three buttons side by side: normal, held down, disabled. The picture is written to
// $KVELTA_SHOT_DIR/helpbutton.png when that variable is set, for a look by eye.
TEST(HelpButtonLooks, EachStateShowsItsOwnPictureOnlyOnTheRoundFace)
{
    QWidget window;
    window.setObjectName(QStringLiteral("helpButtonLooks"));
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0xEE, 0xEE, 0xEE));
    window.setPalette(palette);
    window.resize(115, 45);
    std::vector<HelpButton*> buttons;
    for (int i = 0; i < 3; ++i) {
        auto* button = new HelpButton(&window);
        // Gives x = 10, 45 and 80. With a width of 25 that leaves gaps of 10 and, in a window 115
        // wide, a margin of 10 on the right.
        button->move(10 + i * 35, 10);
        buttons.push_back(button);
    }
    buttons[2]->setEnabled(false);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Held down until the picture is taken, so that the middle button is painted Pushed. It
    // follows the activation, without which all three would be painted Disabled.
    QTest::mousePress(buttons[1], Qt::LeftButton, {}, centre);

    EXPECT_EQ(buttons[0]->look(), Look::Normal);
    EXPECT_EQ(buttons[1]->look(), Look::Pushed);
    EXPECT_EQ(buttons[2]->look(), Look::Disabled);
    // Converting to RGB32 makes each pixel opaque, so it can be compared directly with a qRgb
    // value.
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QTest::mouseRelease(buttons[1], Qt::LeftButton, {}, centre);

    const QString folder = qEnvironmentVariable("KVELTA_SHOT_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(shot.save(QDir(folder).filePath(QStringLiteral("helpbutton.png"))));
    }

    // The same colour the window was filled with, so an equal pixel means that the button painted
    // nothing there.
    const QRgb background = qRgb(0xEE, 0xEE, 0xEE);
    std::vector<QRgb> faces;
    for (const HelpButton* button : buttons) {
        // The position in the window is also the position in the picture, as long as the grab has
        // one pixel per widget unit.
        const QPoint origin = button->pos();
        // The corners around the round face let the window show through.
        EXPECT_EQ(shot.pixel(origin + QPoint(0, 0)), background);
        EXPECT_EQ(shot.pixel(origin + QPoint(24, 24)), background);
        // The face, left of the mark, and the mark in the middle.
        const QRgb face = shot.pixel(origin + QPoint(4, 12));
        EXPECT_NE(face, background);
        // Compared with the face of the same button, so the check holds whatever colours the three
        // pictures use.
        EXPECT_NE(shot.pixel(origin + QPoint(12, 18)), face);
        faces.push_back(face);
    }
    EXPECT_NE(faces[0], faces[1]);
    EXPECT_NE(faces[0], faces[2]);
    EXPECT_NE(faces[1], faces[2]);
    // Purple when it can be clicked, grey when it cannot.
    EXPECT_GT(qBlue(faces[0]), qGreen(faces[0]) + 40);
    // The margin of 40 separates a clear tint from a near grey: with a green of 60, blue has to be
    // at least 101.
    EXPECT_GT(qBlue(faces[1]), qGreen(faces[1]) + 40);
    // A pure grey has a difference of 0; the limit leaves room for a slight tint.
    EXPECT_LT(qBlue(faces[2]) - qGreen(faces[2]), 40);
}
