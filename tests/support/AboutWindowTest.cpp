/*
 * Checks the texts and link addresses of the about window, first through the plain functions in
 * AboutTexts and then in the window itself. The fixture opens the window through m_windows when a
 * test first asks for it, finds its parts by object name, and reads what the program asked to open
 * from m_test.urlOpener. That record grows in the course of a test, so the link tests compare the
 * whole list rather than the last entry. Mouse presses and enter events are sent straight to the
 * widgets.
 */
#include "core/VersionText.h"
#include "support/AboutTexts.h"
#include "support/winAbout.h"

#include "testkit/AppFixture.h"

#include "BuildSettings.h"

#include <QEnterEvent>
#include <QFrame>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Only the first dot is written and the bug number follows the minor number unpadded, so 1, 2 and
// 10 give "1.210".
TEST(AboutTexts, VersionLineWritesMinorAndBugNumberTogether)
{
    const struct
    {
        const char* name;
        int major, minor, bug;
        const char* line;
    } cases[] = {
        {"2.0.0", 2, 0, 0, "Kvelta Version 2.00"},
        {"1.2.10", 1, 2, 10, "Kvelta Version 1.210"},
        {"12.3.4", 12, 3, 4, "Kvelta Version 12.34"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AboutTexts::versionLine(VersionText(c.major, c.minor, c.bug)), QString::fromUtf8(c.line));
    }
}

TEST(AboutTexts, LinksShowTheHostAndOpenTheirAddress)
{
    const struct
    {
        const char* name;
        AboutTexts::Link link;
        const char* text;
        const char* address;
    } cases[] = {
        {"contact", AboutTexts::contactMail(QStringLiteral("info@kvelta.net")), "eMail: info@kvelta.net",
         "mailto:info@kvelta.net"},
        {"service", AboutTexts::serviceWeb(QStringLiteral("https://www.kvelta.net")), "Web: www.kvelta.net",
         "https://www.kvelta.net/"},
        {"service over http", AboutTexts::serviceWeb(QStringLiteral("http://127.0.0.1:8080")), "Web: 127.0.0.1:8080",
         "http://127.0.0.1:8080/"},
        {"maker with slash", AboutTexts::makerWeb(QStringLiteral("https://www.halvorn.de/")), "Web: www.halvorn.de",
         "https://www.halvorn.de/"},
        {"maker without slash", AboutTexts::makerWeb(QStringLiteral("https://halvorn.de")), "Web: halvorn.de",
         "https://halvorn.de"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.link.text, QString::fromUtf8(c.text));
        EXPECT_EQ(c.link.address.toString(), QString::fromUtf8(c.address));
    }
}

class AboutWindow : public AppFixture
{
protected:
    // The cases for txtWebKvelta expect this same host in text and address, so change them
    // together.
    AboutWindow() : AppFixture(QUrl(QStringLiteral("https://www.kvelta.net"))) {}

    // The open about window, shown through the command's road on first use.
    [[nodiscard]] winAbout& window()
    {
        // Asking again on every call lets a test close the window and get a new one from the next
        // call.
        if (winAbout::existing() == nullptr)
            m_windows.show(AppWindows::Window::About);
        return required(winAbout::existing(), "the about window");
    }

    // Goes through window(), so asking for a label also opens the about window if there is none.
    [[nodiscard]] QLabel& label(const char* name)
    {
        return required(control<QLabel>(window(), QLatin1String(name)), std::string("the label ") + name);
    }

    // sendEvent delivers before it returns, so the event can live on the stack and the result can
    // be checked on the next line.
    static void enter(QWidget& widget)
    {
        QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget.mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(&widget, &event);
    }

    [[nodiscard]] QStringList opened() const
    {
        QStringList addresses;
        for (const QUrl& url : m_test.urlOpener.opened())
            addresses.append(url.toString());
        return addresses;
    }
};

TEST_F(AboutWindow, ShowsTheVersionTheServiceAndTheMaker)
{
    winAbout& about = window();
    EXPECT_TRUE(about.isVisible());
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Über Kvelta"));
    EXPECT_EQ(about.size(), QSize(300, 278));
    // Equal limits mean that the user can't resize the window.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_FALSE(about.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(about.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(about.windowFlags().testFlag(Qt::WindowCloseButtonHint));

    const struct
    {
        const char* name;
        QString text;
    } cases[] = {
        {"txtVersion", QStringLiteral("Kvelta Version ") + VersionText()},
        {"StaticText1", QStringLiteral("Kvelta")},
        {"StaticText2", QString::fromUtf8(BuildSettings::ServiceOperatorAddress)},
        {"StaticText3", QStringLiteral("Programmierung:\nHalvorn IT-Dienstleistungen")},
        {"txtEMailKvelta", QStringLiteral("eMail: ") + QString::fromUtf8(BuildSettings::ServiceContactMailbox)},
        {"txtWebKvelta", QStringLiteral("Web: www.kvelta.net")},
        {"StaticTextWebHalvorn", AboutTexts::makerWeb(QString::fromUtf8(BuildSettings::MakerWebUrl)).text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(label(c.name).text(), c.text);
        // With Qt's default, AutoText, a text that looks like markup would be rendered as rich
        // text.
        EXPECT_EQ(label(c.name).textFormat(), Qt::PlainText);
    }
    // Two line breaks make an address of three lines.
    EXPECT_EQ(QString::fromUtf8(BuildSettings::ServiceOperatorAddress).count(QLatin1Char('\n')), 2);
    EXPECT_TRUE(label("StaticText1").font().bold());
    EXPECT_FALSE(label("txtVersion").font().bold());

    auto* line = control<QFrame>(about, QStringLiteral("Line1"));
    // Stops the test here, because the lines below dereference the pointer.
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->height(), 1);
    EXPECT_EQ(line->width(), label("StaticText3").width());
    // The rule divides the service's block from the maker's.
    EXPECT_GT(line->y(), label("txtWebKvelta").geometry().bottom());
    EXPECT_LT(line->y(), label("StaticText3").y());
}

TEST_F(AboutWindow, APressOnALinkOpensItsAddressAtOnce)
{
    const struct
    {
        const char* name;
        QString address;
    } cases[] = {
        {"txtEMailKvelta", QStringLiteral("mailto:") + QString::fromUtf8(BuildSettings::ServiceContactMailbox)},
        {"txtWebKvelta", QStringLiteral("https://www.kvelta.net/")},
        {"StaticTextWebHalvorn", QString::fromUtf8(BuildSettings::MakerWebUrl)},
    };
    // Grows by one address per case, so a link that opens twice or opens another's address fails
    // at its own case.
    QStringList expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mousePress(&label(c.name), Qt::LeftButton);
        expected.append(c.address);
        EXPECT_EQ(opened(), expected);
        QTest::mouseRelease(&label(c.name), Qt::LeftButton);
        // The release must add nothing: the press alone opens the link.
        EXPECT_EQ(opened(), expected);
        EXPECT_TRUE(window().isVisible());
    }
    EXPECT_EQ(label("txtVersion").text(), QStringLiteral("Kvelta Version ") + VersionText());
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
}

TEST_F(AboutWindow, PressesBesideTheLinksOpenNothing)
{
    for (const char* name : {"txtVersion", "StaticText1", "StaticText2", "StaticText3"}) {
        SCOPED_TRACE(name);
        QTest::mouseClick(&label(name), Qt::LeftButton);
    }
    QTest::mouseClick(control<QFrame>(window(), QStringLiteral("Line1")), Qt::LeftButton);
    // A point in the middle, ten pixels above the lower edge of the 300 by 278 window.
    QTest::mouseClick(&window(), Qt::LeftButton, {}, QPoint(150, 268));
    EXPECT_TRUE(opened().isEmpty());
}

TEST_F(AboutWindow, ThePointerBecomesAFingerOverTheLinksOnly)
{
    for (const char* name : {"txtEMailKvelta", "txtWebKvelta", "StaticTextWebHalvorn"}) {
        SCOPED_TRACE(name);
        // Must come before enter(): it shows that the cursor is set on entering and not when the
        // window is built.
        EXPECT_FALSE(label(name).testAttribute(Qt::WA_SetCursor));
        enter(label(name));
        EXPECT_EQ(label(name).cursor().shape(), Qt::PointingHandCursor);
    }
    for (const char* name : {"txtVersion", "StaticText1", "StaticText2", "StaticText3"}) {
        SCOPED_TRACE(name);
        enter(label(name));
        // Tests the attribute and not the shape, since cursor() on a widget without its own cursor
        // returns the parent's.
        EXPECT_FALSE(label(name).testAttribute(Qt::WA_SetCursor));
    }
    // A cursor set on the window would be inherited by the labels that have none.
    EXPECT_FALSE(window().testAttribute(Qt::WA_SetCursor));
}

TEST_F(AboutWindow, ChoosingItAgainKeepsTheOneWindow)
{
    winAbout* first = &window();
    m_windows.show(AppWindows::Window::About);
    EXPECT_EQ(winAbout::existing(), first);
    first->close();
    // Closing only schedules the deletion, so it is carried out here, before existing() is asked.
    // From then on first is dangling and must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(winAbout::existing(), nullptr);
    winAbout* second = &window();
    // The new window is judged by its state, not by comparing pointers, as it may be given the old
    // one's memory.
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(label("txtVersion").text(), QStringLiteral("Kvelta Version ") + VersionText());
}

} // namespace
