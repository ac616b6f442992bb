#include "testkit/WindowFramesPeer.h"

#include <QCoreApplication>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <iterator>

namespace {

// What the window system holds of one window.
struct Frame
{
    QString title;
    // The functions of _MOTIF_WM_HINTS that the window manager offers; every one when the window sets none.
    bool closable = true;
};

// Reads the peer's lines: the window's name, then xprop's "_NET_WM_NAME = "…"" and "_MOTIF_WM_HINTS = …".
QHash<QString, Frame> readFrames(const QString& output)
{
    static const QRegularExpression name(QStringLiteral("^_NET_WM_NAME = \"(.*)\"$"));
    static const QRegularExpression hints(QStringLiteral("^_MOTIF_WM_HINTS = (.*)$"));
    QHash<QString, Frame> frames;
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        Frame frame;
        for (const QString& field : fields.mid(1)) {
            if (const QRegularExpressionMatch m = name.match(field); m.hasMatch())
                frame.title = m.captured(1);
            if (const QRegularExpressionMatch m = hints.match(field); m.hasMatch()) {
                const QStringList values = m.captured(1).split(QStringLiteral(", "));
                const uint flags = values.value(0).toUInt(nullptr, 0);
                const uint functions = values.value(1).toUInt(nullptr, 0);
                constexpr uint hintsFunctions = 0x1;
                constexpr uint functionAll = 0x1;
                constexpr uint functionClose = 0x20;
                if (flags & hintsFunctions) {
                    // With "all", the functions named are the ones taken away.
                    frame.closable =
                        (functions & functionAll) ? !(functions & functionClose) : (functions & functionClose) != 0;
                }
            }
        }
        frames.insert(fields.value(0), frame);
    }
    return frames;
}

// The program's windows on a real X server: the titles the window system shows are exactly the windows'
// own, with nothing appended, and every window can be closed from its frame.
TEST(WindowFrames, TheWindowSystemShowsEachTitleAsItIsAndACloseBox)
{
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    ASSERT_FALSE(xvfbRun.isEmpty()) << "xvfb-run is missing (scripts/setup installs it)";
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
        << "xprop is missing (scripts/setup installs it)";

    QProcess peer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The X libraries keep allocations for the whole run; the peer's output is what counts here.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    peer.setProcessEnvironment(environment);
    peer.setProgram(xvfbRun);
    peer.setArguments({QStringLiteral("-a"), QStringLiteral("-s"),
                       QStringLiteral("-screen 0 1280x1024x24 -nolisten tcp"), QCoreApplication::applicationFilePath(),
                       QString::fromLatin1(WindowFramesPeer::modeArgument)});
    peer.start();
    ASSERT_TRUE(peer.waitForFinished(180000)) << "the peer did not end";
    const QString output = QString::fromUtf8(peer.readAllStandardOutput());
    ASSERT_EQ(peer.exitCode(), 0) << output.toStdString() << peer.readAllStandardError().toStdString();
    const QHash<QString, Frame> frames = readFrames(output);

    const struct
    {
        const char* window;
        QString title;
    } expected[] = {
        {"winMain", QStringLiteral("Kvelta")},
        {"winAddressbook", QStringLiteral("Adressbuch")},
        {"winVorlage", QStringLiteral("Vorlagen")},
        {"winSent", QStringLiteral("Gesendete Nachrichten")},
        {"winPreferences", QStringLiteral("Preferences")},
        {"winAssisistent", QStringLiteral("Kvelta")},
        {"winUpdate", QStringLiteral("Update")},
        {"winAbout", QStringLiteral("Über Kvelta")},
        {"winReportBug", QStringLiteral("Fehler melden")},
        {"winImport", QStringLiteral("Importieren")},
        {"winExport", QStringLiteral("Exportieren")},
        {"winMainPassword", QStringLiteral("Passwort erforderlich")},
        {"winTemplatePassword", QStringLiteral("Passwort erforderlich")},
        {"winPreferencesPassword", QStringLiteral("Passwort erforderlich")},
        // A box without a title of its own shows the program's name.
        {"message box", QStringLiteral("Kvelta")},
    };
    EXPECT_EQ(frames.size(), static_cast<qsizetype>(std::size(expected))) << output.toStdString();
    for (const auto& e : expected) {
        SCOPED_TRACE(e.window);
        ASSERT_TRUE(frames.contains(QString::fromUtf8(e.window))) << output.toStdString();
        const Frame& frame = frames.value(QString::fromUtf8(e.window));
        EXPECT_EQ(frame.title, e.title);
        EXPECT_TRUE(frame.closable);
    }
}

} // namespace
