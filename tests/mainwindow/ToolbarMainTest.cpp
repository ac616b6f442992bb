/*
 * Checks the toolbar of the main window from its actions to the commands they stand for. The
 * toolbar builds its actions in a fixed order, with object names, captions and icons, and
 * command() turns an object name into a Command. Because the caption takes no part in that, a
 * translation can change what the user reads without changing what a click does. Icons come from a
 * static function that gives the same picture again for the same name, and the buttons show no
 * tooltip.
 */
#include "mainwindow/ToolbarMain.h"

#include <QAction>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QToolButton>
#include <QToolTip>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

using Command = ToolbarMain::Command;

TEST(ToolbarItems, SevenItemsInDisplayOrder)
{
    struct Row
    {
        const char* name;
        bool separator;
        const char* caption;
    };
    const Row rows[] = {
        {"toolAddressbook", false, "Addressbook"},
        {"toolVorlage", false, "Templates"},
        {"toolSent", false, "Sent"},
        {"ToolItem1", true, "Ohne Titel"},
        {"toolPreferences", false, "Settings"},
        {"ToolItem3", true, "Ohne Titel"},
        {"toolQuit", false, "Exit"},
    };
    ToolbarMain toolbar;
    const QList<QAction*> actions = toolbar.actions();
    // Has to stop the test on a difference, since the loop uses the same index for the actions,
    // the rows and the members.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(rows)));
    QAction* const members[] = {toolbar.toolAddressbook, toolbar.toolVorlage, toolbar.toolSent, toolbar.ToolItem1,
                                toolbar.toolPreferences, toolbar.ToolItem3,   toolbar.toolQuit};
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        QAction* action = actions[i];
        EXPECT_EQ(action, members[i]);
        EXPECT_EQ(action->objectName(), QString::fromLatin1(row.name));
        EXPECT_EQ(action->isSeparator(), row.separator);
        EXPECT_EQ(action->text(), QString::fromLatin1(row.caption));
        EXPECT_TRUE(action->isEnabled());
        EXPECT_FALSE(action->isCheckable());
        EXPECT_EQ(action->menu(), nullptr);
        // Separators have no icon, and the other items must have one.
        EXPECT_EQ(action->icon().isNull(), row.separator);
    }
}

// Asks twice for each icon and compares the pixels, so a second call may not give a different
// picture. An unknown name gives a null icon.
TEST(ToolbarItems, IconsAreDrawnOnceAndKept)
{
    for (const ToolbarMain::Item& item : ToolbarMain::items()) {
        if (item.separator)
            continue;
        SCOPED_TRACE(item.icon.toStdString());
        const QIcon icon = ToolbarMain::icon(item.icon);
        ASSERT_FALSE(icon.isNull());
        const QImage image = icon.pixmap(QSize(64, 64)).toImage();
        EXPECT_EQ(image.size(), QSize(64, 64));
        // The corner stays transparent, so the toolbar's background shows around the drawing.
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
        // The alpha values of two inner points are added, so it is enough that one of them is
        // painted; a picture may have a gap at its centre.
        EXPECT_EQ(image.pixelColor(32, 32).alpha() + image.pixelColor(28, 40).alpha() > 0, true);
        EXPECT_EQ(ToolbarMain::icon(item.icon).pixmap(QSize(64, 64)).toImage(), image);
    }
    EXPECT_TRUE(ToolbarMain::icon(QStringLiteral("missing.png")).isNull());
}

// Sends the tooltip event straight to the widget instead of waiting for a resting mouse, then asks
// QToolTip. Its state is shared by the whole process and not tied to this widget.
bool showsTooltip(QWidget* widget)
{
    QToolTip::hideText();
    QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(widget, &event);
    const bool shown = QToolTip::isVisible();
    QToolTip::hideText();
    return shown;
}

TEST(ToolbarItems, ShowNoHelpTag)
{
    ToolbarMain toolbar;
    toolbar.show();
    for (QAction* action : toolbar.actions()) {
        SCOPED_TRACE(action->objectName().toStdString());
        if (QWidget* button = toolbar.widgetForAction(action)) {
            EXPECT_FALSE(showsTooltip(button));
        }
    }
    // Where an action has a caption, Qt would otherwise show it as a tooltip.
    QToolButton plain;
    // The plain button is the counter-check: it proves that showsTooltip() does notice a tooltip,
    // without which the expectations above would mean little.
    plain.setDefaultAction(new QAction(QStringLiteral("Sent"), &plain));
    plain.show();
    EXPECT_TRUE(showsTooltip(&plain));
}

TEST(ToolbarItems, ATranslatedCaptionWithAnAmpersandShowsIt)
{
    // Translates a single key. For other texts it returns a null QString, which Qt takes as "not
    // translated" and looks further.
    class OneText : public QTranslator
    {
    public:
        QString translate(const char*, const char* source, const char*, int) const override
        {
            return qstrcmp(source, "Translations.ToolbarMainSent") == 0 ? QStringLiteral("Senden & Log") : QString();
        }
        // A QTranslator that has loaded no file counts as empty, and installTranslator() reports
        // failure for an empty one.
        bool isEmpty() const override { return false; }
    };
    OneText translator;
    QCoreApplication::installTranslator(&translator);
    ToolbarMain toolbar;
    // The translator is needed only while the toolbar is built, because the captions are looked up
    // there.
    QCoreApplication::removeTranslator(&translator);
    // In an action's text a single & marks the shortcut letter and is not shown, so it has to be
    // doubled.
    EXPECT_EQ(toolbar.toolSent->text(), QStringLiteral("Senden && Log"));
    EXPECT_EQ(ToolbarMain::command(toolbar.toolSent->objectName()), Command::Sent);
}

// Apart from case the whole name has to match: a trailing blank, a caption in place of the name, a
// separator's name and an empty name give Command::None.
TEST(ToolbarDispatch, ByNameAloneIgnoringCase)
{
    struct Case
    {
        const char* name;
        Command command;
    };
    const Case cases[] = {
        {"toolAddressbook", Command::Addressbook},
        {"toolVorlage", Command::Vorlage},
        {"toolSent", Command::Sent},
        {"toolPreferences", Command::Preferences},
        {"toolQuit", Command::Quit},
        {"TOOLQUIT", Command::Quit},
        {"toolsent", Command::Sent},
        {"ToolItem1", Command::None},
        {"ToolItem3", Command::None},
        {"Addressbook", Command::None},
        {"toolQuit ", Command::None},
        {"", Command::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToolbarMain::command(QString::fromLatin1(c.name)), c.command);
    }
}

} // namespace
