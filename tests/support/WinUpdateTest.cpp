/*
 * Runs the update window against a local server, from the published information through the
 * download to the files left on a test desktop. A test publishes its answer first, because open()
 * makes the window fetch it, and then works the two buttons, whose captions and meaning change
 * with the state. The server can hold an image halfway, which gives a fixed point to check
 * progress, cancelling and closing before release() lets the rest through. While loading, the data
 * is in a file ending in .part; the finished image stands under its own name.
 */
#include "support/winUpdate.h"
#include "core/VersionText.h"

#include "testkit/AppFixture.h"
#include "testkit/FakeUpdateServer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

const QByteArray infoPath = "/download/app/mac/updateinfo_mac.txt";
const QString installText = QStringLiteral(
    "Die neue Programmversion wurde auf Ihrem Schreibtisch heruntergeladen.\n\nZum Installieren klicken Sie bitte "
    "auf die Datei 'Kvelta.dmg' und ziehen Sie das Programm in Ihren Programmordner.");

// Made before the application object, which takes the server's address as the service's.
struct UpdateServerHolder
{
    FakeUpdateServer m_server;
};

// Bases are built in the order listed, so the holder must stay first: the constructor below asks
// m_server for its address while AppFixture is still to be built. The reverse order on destruction
// lets the server outlast the application.
class UpdateWindow : public UpdateServerHolder, public AppFixture
{
protected:
    UpdateWindow() : AppFixture(m_server.baseUrl()) {}

    void publish(const QByteArray& text) { m_server.setAnswer(infoPath, FakeUpdateAnswer::text(text)); }
    // A newer version whose image the server holds after half its bytes until release().
    void publishHeldImage()
    {
        // The image address points back to this same server, so its requests are recorded along
        // with those for the information.
        publish("9.99;" + m_server.address("/download/Kvelta.dmg") + ";Kvelta.app");
        // Holding at 10000 of 20000 bytes is what makes the tests see 50% and, after cancelling,
        // 10 kilobytes.
        m_server.setAnswer("/download/Kvelta.dmg", FakeUpdateAnswer::held(QByteArray(20000, 'x'), 10000));
    }

    // The information has been fetched and shown by the time this returns, which is why tests read
    // the labels without waiting. The reference ends with the window.
    winUpdate& open()
    {
        winUpdate& window = winUpdate::instance(m_app);
        window.Show();
        return window;
    }

    template <typename T> T& part(const char* name) { return openControl<winUpdate, T>(name); }

    QPushButton& btnDownload() { return part<QPushButton>("btnDownload"); }
    QPushButton& btnClose() { return part<QPushButton>("btnClose"); }
    QListWidget& log() { return part<QListWidget>("ListBox1"); }
    QProgressBar& progress() { return part<QProgressBar>("ProgressDownload"); }
    QString published() { return part<QLabel>("txtInternetVersionWert").text(); }

    [[nodiscard]] bool rowReads(int row, const QString& text)
    {
        // The count is checked first because item() returns null for a row that is not there yet.
        // The text of a row changes while loading, so this polls until it matches exactly.
        return QTest::qWaitFor([&] { return log().count() > row && log().item(row)->text() == text; }, 10000);
    }
    [[nodiscard]] static bool windowGone()
    {
        // Waits instead of asking once, since a window may still exist for a moment after it was
        // told to close.
        return QTest::qWaitFor([] { return winUpdate::existing() == nullptr; }, 5000);
    }
    [[nodiscard]] QStringList desktop() const
    {
        // Hidden files are listed as well, so a name that starts with a dot could not slip past
        // the checks.
        return QDir(m_test.folders.desktop()).entryList(QDir::Files | QDir::Hidden);
    }
};

TEST_F(UpdateWindow, NoNewerVersionLeavesOneButtonThatCloses)
{
    publish(VersionText().toUtf8() + ";https://www.kvelta.net/download/Kvelta.dmg;Kvelta.app");
    winUpdate& window = open();

    EXPECT_EQ(window.windowTitle(), QStringLiteral("Update"));
    EXPECT_EQ(part<QLabel>("txtAktuelleVersionWert").text(), VersionText());
    EXPECT_EQ(published(), QStringLiteral("keine neuere Version verfügbar"));
    // With nothing to download, the download button takes over the closing and the close button is
    // hidden.
    EXPECT_EQ(btnDownload().text(), QStringLiteral("Schließen"));
    EXPECT_FALSE(btnClose().isVisible());
    EXPECT_EQ(window.LinkToDownload(), QString());
    EXPECT_EQ(part<QLabel>("StaticText1").text(),
              QStringLiteral("Ein neues Update wurde gefunden. Bitte installieren Sie dieses Update, damit Sie von den "
                             "neuen Funktionen profitieren können."));
    EXPECT_EQ(part<QLabel>("StaticText2").text(), QStringLiteral("Installierte Version:"));
    EXPECT_EQ(part<QLabel>("StaticText3").text(), QStringLiteral("Im Internet vorhandene Version:"));
    EXPECT_EQ(window.size(), QSize(490, 231));

    // Escape is no button's key; Return presses the one button.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_NE(winUpdate::existing(), nullptr);
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(windowGone());
    EXPECT_EQ(m_server.requests(), QByteArrayList{infoPath});
}

TEST_F(UpdateWindow, AnOfferedUpdateClosesWithoutADownload)
{
    publish("9.99;https://www.kvelta.net/download/Kvelta_9.99.dmg;Kvelta.app");
    winUpdate& window = open();

    EXPECT_EQ(published(), QStringLiteral("9.99"));
    // A doubled ampersand shows as one on a Qt button; a single one would mark a shortcut letter.
    EXPECT_EQ(btnDownload().text(), QStringLiteral("Herunterladen && installieren"));
    EXPECT_TRUE(btnDownload().isEnabled());
    EXPECT_EQ(btnClose().text(), QStringLiteral("Schließen"));
    EXPECT_TRUE(btnClose().isVisible());
    // True before a download has begun as well: it means that none is running, not that one was
    // cancelled.
    EXPECT_TRUE(window.stopped());
    EXPECT_EQ(window.LinkToDownload(), QStringLiteral("https://www.kvelta.net/download/Kvelta_9.99.dmg"));
    EXPECT_EQ(window.executable(), QStringLiteral("Kvelta.app"));
    EXPECT_FALSE(progress().isVisible());
    EXPECT_EQ(log().count(), 0);

    QTest::mouseClick(&btnClose(), Qt::LeftButton);
    EXPECT_TRUE(windowGone());
    EXPECT_TRUE(desktop().isEmpty());
    EXPECT_EQ(m_server.requests(), QByteArrayList{infoPath});
}

TEST_F(UpdateWindow, ADownloadShowsItsProgressAndEndsWithHowToInstall)
{
    publishHeldImage();
    winUpdate& window = open();
    QTest::mouseClick(&btnDownload(), Qt::LeftButton);

    // These changes are there right after the click, before data has arrived, so a second click
    // cannot start another download.
    EXPECT_EQ(btnDownload().text(), QStringLiteral("Installieren"));
    EXPECT_FALSE(btnDownload().isEnabled());
    EXPECT_EQ(btnClose().text(), QStringLiteral("Abbruch"));
    EXPECT_FALSE(window.stopped());
    ASSERT_TRUE(rowReads(0, QStringLiteral("Herunterladen 50%")));
    EXPECT_TRUE(progress().isVisible());
    EXPECT_EQ(progress().value(), 50);
    EXPECT_FALSE(btnDownload().isEnabled());

    m_server.release();
    // The progress row itself is rewritten, so the result is again in row 0. The 20000 bytes
    // appear as 20 kilobytes.
    ASSERT_TRUE(rowReads(0, QStringLiteral("Download beendet. 20 kilobytes")));
    EXPECT_TRUE(btnDownload().isEnabled());
    EXPECT_EQ(btnDownload().text(), QStringLiteral("Installieren"));
    EXPECT_EQ(btnClose().text(), QStringLiteral("Abbruch"));
    EXPECT_EQ(progress().value(), 100);
    EXPECT_EQ(desktop(), QStringList{QStringLiteral("Kvelta.dmg")});

    // The same button now has another job: it shows how to install the image and then closes the
    // window.
    QTest::mouseClick(&btnDownload(), Qt::LeftButton);
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{installText});
    EXPECT_TRUE(windowGone());
    // The image stays for the user to install; nothing runs it.
    EXPECT_EQ(desktop(), QStringList{QStringLiteral("Kvelta.dmg")});
}

TEST_F(UpdateWindow, CancelStopsAtOnceAndTheDownloadCanStartAgain)
{
    publishHeldImage();
    winUpdate& window = open();
    QTest::mouseClick(&btnDownload(), Qt::LeftButton);
    ASSERT_TRUE(rowReads(0, QStringLiteral("Herunterladen 50%")));

    QTest::mouseClick(&btnClose(), Qt::LeftButton);
    // Checked without waiting, so cancelling has to finish within the click: flag, log row,
    // captions and buttons.
    EXPECT_TRUE(window.stopped());
    EXPECT_EQ(log().item(0)->text(), QStringLiteral("Download beendet. 10 kilobytes"));
    EXPECT_EQ(btnDownload().text(), QStringLiteral("Herunterladen && Installieren"));
    EXPECT_TRUE(btnDownload().isEnabled());
    EXPECT_EQ(btnClose().text(), QStringLiteral("Schließen"));
    // What arrived stays beside the place of the image, never under its name.
    EXPECT_EQ(desktop(), QStringList{QStringLiteral("Kvelta.dmg.part")});

    QTest::mouseClick(&btnDownload(), Qt::LeftButton);
    EXPECT_EQ(btnClose().text(), QStringLiteral("Abbruch"));
    // The new attempt gets a row of its own, and the result of the cancelled one stays above it.
    ASSERT_EQ(log().count(), 2);
    EXPECT_EQ(log().item(0)->text(), QStringLiteral("Download beendet. 10 kilobytes"));
    // The information, the first image and the second image make three requests, so the third one
    // shows that the download really began again.
    ASSERT_TRUE(m_server.waitForRequests(3));
    ASSERT_TRUE(rowReads(1, QStringLiteral("Herunterladen 50%")));
    m_server.release();
    ASSERT_TRUE(rowReads(1, QStringLiteral("Download beendet. 20 kilobytes")));
    // The list is exact: once the image is complete, no file ending in .part is left beside it.
    EXPECT_EQ(desktop(), QStringList{QStringLiteral("Kvelta.dmg")});

    // Downloaded: the close button, still "Abbruch", first resets the captions, then closes.
    QTest::mouseClick(&btnClose(), Qt::LeftButton);
    EXPECT_NE(winUpdate::existing(), nullptr);
    EXPECT_EQ(btnClose().text(), QStringLiteral("Schließen"));
    EXPECT_EQ(btnDownload().text(), QStringLiteral("Herunterladen && Installieren"));
    QTest::mouseClick(&btnClose(), Qt::LeftButton);
    EXPECT_TRUE(windowGone());
    EXPECT_EQ(desktop(), QStringList{QStringLiteral("Kvelta.dmg")});
}

TEST_F(UpdateWindow, AFailedDownloadIsLoggedAndOfferedAgain)
{
    publish("9.99;" + m_server.address("/download/missing.dmg") + ";Kvelta.app");
    winUpdate& window = open();
    QTest::mouseClick(&btnDownload(), Qt::LeftButton);
    // No answer was set for this path, so the download cannot succeed.
    ASSERT_TRUE(rowReads(0, QStringLiteral("Download fehlgeschlagen.")));
    EXPECT_TRUE(window.stopped());
    EXPECT_TRUE(btnDownload().isEnabled());
    EXPECT_EQ(btnDownload().text(), QStringLiteral("Herunterladen && installieren"));
    EXPECT_EQ(btnClose().text(), QStringLiteral("Schließen"));
    // A failure leaves its part file too, named after the last piece of the address. The user
    // learns of it from the log, without a dialog.
    EXPECT_EQ(desktop(), QStringList{QStringLiteral("missing.dmg.part")});
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
}

// Opened from the Help menu without information, the window says so and offers nothing to download.
TEST_F(UpdateWindow, NoInformationSaysSoAndOffersNoDownload)
{
    const struct
    {
        const char* name;
        FakeUpdateAnswer answer;
    } cases[] = {
        {"server error", FakeUpdateAnswer::text("9.99;https://www.kvelta.net/x.dmg;y", 500)},
        {"not found", FakeUpdateAnswer::text("Not Found", 404)},
        {"empty answer", FakeUpdateAnswer::text("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first answer has a usable text with a newer version, so its status 500 alone must be
        // what rules it out.
        m_server.setAnswer(infoPath, c.answer);
        // The server is shared by the rounds and keeps counting, so the difference is what this
        // opening added.
        const int before = m_server.requestCount();
        winUpdate& window = open();
        EXPECT_EQ(part<QLabel>("StaticText1").text(),
                  QStringLiteral("Die Update-Informationen konnten nicht abgerufen werden."));
        EXPECT_EQ(part<QLabel>("txtAktuelleVersionWert").text(), VersionText());
        EXPECT_EQ(published(), QString());
        EXPECT_EQ(window.LinkToDownload(), QString());
        EXPECT_EQ(btnDownload().text(), QStringLiteral("Schließen"));
        EXPECT_TRUE(btnDownload().isEnabled());
        EXPECT_FALSE(btnClose().isVisible());

        QTest::keyClick(&window, Qt::Key_Return);
        EXPECT_TRUE(windowGone());
        EXPECT_EQ(m_server.requestCount() - before, 1);
        EXPECT_TRUE(desktop().isEmpty());
    }
}

// The window manager's close box and Alt+F4 act as the closing button in every state; a download under
// way is aborted and leaves its part file.
TEST_F(UpdateWindow, TheFramesCloseActsAsTheClosingButton)
{
    const struct
    {
        const char* name;
        QByteArray version;
        bool download;
        bool finish;
    } cases[] = {
        {"no newer version", VersionText().toUtf8(), false, false},
        {"update offered", "9.99", false, false},
        {"downloading", "9.99", true, false},
        {"downloaded", "9.99", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the round before left behind. This removes the folder itself too, and gives
        // true if there is none.
        ASSERT_TRUE(QDir(m_test.folders.desktop()).removeRecursively());
        publishHeldImage();
        // Replaces just the information that the line above published; the held image stays as it
        // was set.
        publish(c.version + ";" + m_server.address("/download/Kvelta.dmg") + ";Kvelta.app");
        winUpdate& window = open();
        EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        if (c.download) {
            QTest::mouseClick(&btnDownload(), Qt::LeftButton);
            ASSERT_TRUE(rowReads(0, QStringLiteral("Herunterladen 50%")));
        }
        if (c.finish) {
            m_server.release();
            ASSERT_TRUE(rowReads(0, QStringLiteral("Download beendet. 20 kilobytes")));
        }
        // Closing the QWindow takes the way of the frame's close box, and the result tells whether
        // the window accepted it.
        ASSERT_TRUE(window.windowHandle()->close());
        EXPECT_TRUE(windowGone());
        // Lets the rest of a held image go once the window has gone and allows it some time. A
        // download that had lived on would then turn up as a finished file.
        m_server.release();
        QTest::qWait(50);
        const QStringList left = !c.download ? QStringList()
                                 : c.finish  ? QStringList{QStringLiteral("Kvelta.dmg")}
                                             : QStringList{QStringLiteral("Kvelta.dmg.part")};
        EXPECT_EQ(desktop(), left);
        // Closing after a finished download must not count as pressing "Installieren", which would
        // show the message on how to install.
        EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
    }
}

TEST_F(UpdateWindow, AHostileAnswerIsShownAsPlainTextAndDownloadsNothingOutsideTheDesktop)
{
    // %2F is an encoded slash, so the decoded path ends in ../../.profile, which would lead two
    // folders up from the desktop.
    publish("<b>9.99</b>;" + m_server.address("/..%2F..%2F.profile") + ";x");
    m_server.setAnswer("/..%2F..%2F.profile", FakeUpdateAnswer::file("echo owned"));
    open();
    // As plain text the tags show as letters; a label left to detect the format could take them
    // for markup.
    EXPECT_EQ(part<QLabel>("txtInternetVersionWert").textFormat(), Qt::PlainText);
    EXPECT_EQ(published(), QStringLiteral("<b>9.99</b>"));
    QTest::mouseClick(&btnDownload(), Qt::LeftButton);
    // The file has 10 bytes, which come out as 0 kilobytes.
    ASSERT_TRUE(rowReads(0, QStringLiteral("Download beendet. 0 kilobytes")));
    // The name from the address is dropped and the file gets a fixed one, inside the desktop
    // folder.
    EXPECT_EQ(desktop(), QStringList{QStringLiteral("Kvelta-update")});
}

TEST_F(UpdateWindow, TheTriangleShowsAndHidesTheLog)
{
    publishHeldImage();
    winUpdate& window = open();
    auto& triangle = part<QToolButton>("disclosureTri");
    auto& heading = part<QLabel>("StaticText4");
    EXPECT_EQ(heading.text(), QStringLiteral("Log:"));
    EXPECT_EQ(window.height(), 231);
    // The log already has its place below the lower edge of the folded window, 268 against a
    // height of 231. Unfolding raises the height to 360, which takes in the log down to 268 + 72 =
    // 340.
    EXPECT_GE(log().geometry().top(), window.height());
    EXPECT_FALSE(log().isVisible());
    EXPECT_FALSE(heading.isVisible());

    QTest::mouseClick(&triangle, Qt::LeftButton);
    EXPECT_EQ(window.height(), 360);
    EXPECT_TRUE(log().isVisible());
    EXPECT_TRUE(heading.isVisible());
    EXPECT_EQ(window.width(), 490);
    EXPECT_EQ(log().geometry(), QRect(20, 268, 450, 72));
    EXPECT_EQ(heading.geometry().top(), 240);

    // Folding and unfolding have to work in the same way while a download is running.
    QTest::mouseClick(&btnDownload(), Qt::LeftButton);
    QTest::mouseClick(&triangle, Qt::LeftButton);
    EXPECT_EQ(window.height(), 231);
    QTest::mouseClick(&triangle, Qt::LeftButton);
    EXPECT_EQ(window.height(), 360);
}

TEST_F(UpdateWindow, ClosingTheWindowDuringADownloadStopsItAndLeavesThePartFile)
{
    publishHeldImage();
    winUpdate& window = open();
    QTest::mouseClick(&btnDownload(), Qt::LeftButton);
    ASSERT_TRUE(rowReads(0, QStringLiteral("Herunterladen 50%")));
    // Makes sure that the part file exists before the close; otherwise the check at the end could
    // not tell a file that was kept from one that came later.
    ASSERT_TRUE(QDir(m_test.folders.desktop()).exists(QStringLiteral("Kvelta.dmg.part")));

    window.close();
    EXPECT_TRUE(windowGone());
    // Offers the remaining half after the close. The part file must neither be finished nor get
    // the image's name.
    m_server.release();
    QTest::qWait(100);
    EXPECT_EQ(desktop(), QStringList{QStringLiteral("Kvelta.dmg.part")});
    EXPECT_EQ(winUpdate::existing(), nullptr);
}

TEST_F(UpdateWindow, EveryOpeningFetchesAgainWithAnEmptyFoldedLog)
{
    publishHeldImage();
    open();
    QTest::mouseClick(&part<QToolButton>("disclosureTri"), Qt::LeftButton);
    QTest::mouseClick(&btnDownload(), Qt::LeftButton);
    // The first press cancels the download, the second closes the window. The log is left unfolded
    // and with a row in it, so the next opening has something to reset.
    QTest::mouseClick(&btnClose(), Qt::LeftButton);
    QTest::mouseClick(&btnClose(), Qt::LeftButton);
    ASSERT_TRUE(windowGone());

    // A version alone, without semicolons, is a complete answer. It differs from the first one, so
    // the label shows that the information was fetched anew.
    publish(VersionText().toUtf8());
    winUpdate& again = open();
    EXPECT_EQ(published(), QStringLiteral("keine neuere Version verfügbar"));
    EXPECT_EQ(log().count(), 0);
    EXPECT_EQ(again.height(), 231);
    EXPECT_FALSE(progress().isVisible());
    // Counts the requests for the information alone, because the image may have been asked for in
    // between.
    EXPECT_EQ(m_server.requests().count(infoPath), 2);
}

} // namespace
