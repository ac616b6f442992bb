/*
 * Checks that the wheel turns while it is shown and enabled and stops when it, or the window
 * around it, is hidden.
 */
#include "controls/ProgressWheel.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(ProgressWheel, TurnsOnlyWhileShownAndEnabled)
{
    QWidget window;
    window.resize(100, 100);
    auto* wheel = new ProgressWheel(&window);
    wheel->setGeometry(10, 10, 16, 16);
    wheel->hide();
    window.show();
    EXPECT_FALSE(wheel->isSpinning());

    wheel->show();
    EXPECT_TRUE(wheel->isSpinning());
    const int start = wheel->phase();
    // qWaitFor keeps the event loop running while it polls, for at most 2000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return wheel->phase() != start; }, 2000));

    wheel->setEnabled(false);
    EXPECT_FALSE(wheel->isSpinning());
    wheel->setEnabled(true);
    EXPECT_TRUE(wheel->isSpinning());
    wheel->hide();
    EXPECT_FALSE(wheel->isSpinning());
    wheel->show();
    window.hide();
    EXPECT_FALSE(wheel->isSpinning());
}

} // namespace
