/*
 * Opens the real message boxes and checks icon, title, buttons and text as the user would see
 * them. Since such a box blocks its caller, seen queues a callback before opening it; that
 * callback runs inside the box's own event loop, copies its properties into a SeenBox and clicks
 * it away.
 */
#include "controls/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct SeenBox
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    // Differs from the PlainText expected below, so a SeenBox left at its defaults fails the test
    // instead of passing for a box without icon or title.
    Qt::TextFormat format = Qt::AutoText;
};

// Runs show, reads the message box it opens and presses its first button.
SeenBox seen(const std::function<void()>& show)
{
    SeenBox box;
    QTimer::singleShot(0, [&box] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* message = qobject_cast<QMessageBox*>(widget);
            if (message == nullptr || !message->isVisible())
                continue;
            // Read before the click, which closes the box and lets show return.
            box = {message->icon(), message->windowTitle(), message->text(), message->standardButtons(),
                   message->textFormat()};
            message->buttons().first()->click();
        }
    });
    show();
    return box;
}

TEST(QtDialogs, BoxesCarryTheirIconButtonsAndTitleAndShowTextAsItStands)
{
    QtDialogs dialogs;
    const SeenBox message = seen([&] { dialogs.message(QStringLiteral("<b>Eins</b>\rZwei")); });
    EXPECT_EQ(message.icon, QMessageBox::NoIcon);
    EXPECT_EQ(message.title, QString());
    // The carriage return becomes a line feed, while the tags stay in the text, to be shown
    // literally because of the PlainText format.
    EXPECT_EQ(message.text, QStringLiteral("<b>Eins</b>\nZwei"));
    EXPECT_EQ(message.buttons, QMessageBox::Ok);
    EXPECT_EQ(message.format, Qt::PlainText);

    const SeenBox information = seen([&] { dialogs.information(QStringLiteral("Hilfe")); });
    EXPECT_EQ(information.icon, QMessageBox::Information);
    EXPECT_EQ(information.title, QString());
    EXPECT_EQ(information.buttons, QMessageBox::Ok);

    const SeenBox yesNo = seen([&] { static_cast<void>(dialogs.askYesNo(QStringLiteral("Löschen?"))); });
    EXPECT_EQ(yesNo.icon, QMessageBox::Question);
    EXPECT_EQ(yesNo.title, QString());
    EXPECT_EQ(yesNo.buttons, QMessageBox::Yes | QMessageBox::No);

    const SeenBox okCancel = seen(
        [&] { static_cast<void>(dialogs.askOkCancel(QStringLiteral("Senden?"), QStringLiteral("Jetzt Senden?"))); });
    EXPECT_EQ(okCancel.title, QStringLiteral("Jetzt Senden?"));
    EXPECT_EQ(okCancel.buttons, QMessageBox::Ok | QMessageBox::Cancel);
}

} // namespace
