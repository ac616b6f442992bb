// A stand-in for the bug report mail server, to try the program without one:
//   smtp-sink --port 2525
// and the program built with -DBugReportServer=127.0.0.1:2525. Every mail is printed, its body decoded.
#include "testkit/SmtpSink.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

// Turns the options into a port and a mode, opens the sink and prints mails from the event loop.
// Exit code 2 means a wrong option value, 1 a port that cannot be opened.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("smtp-sink"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Takes mails on 127.0.0.1 and prints them."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringList{QStringLiteral("p"), QStringLiteral("port")},
                                        QStringLiteral("Port to listen on (default 2525)."), QStringLiteral("port"),
                                        QStringLiteral("2525"));
    const QCommandLineOption modeOption(
        QStringList{QStringLiteral("m"), QStringLiteral("mode")},
        QStringLiteral("accept (default), refuse (every receiver), drop (the connection), silent or stall (after "
                       "the message)."),
        QStringLiteral("mode"), QStringLiteral("accept"));
    parser.addOption(portOption);
    parser.addOption(modeOption);
    parser.process(application);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    // Checked before the narrowing cast to quint16, which would turn 70000 into 4464 and listen on
    // a port nobody asked for.
    if (!ok || port == 0 || port > 65535) {
        std::fprintf(stderr, "smtp-sink: not a port: %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }
    const QString modeName = parser.value(modeOption);
    // Stays in force when the name is "accept", which the last test of the chain lets through.
    // Names are compared exactly, so "Refuse" ends with an error instead of falling back to this
    // mode.
    SmtpSink::Mode mode = SmtpSink::Mode::Accept;
    if (modeName == QLatin1String("refuse"))
        mode = SmtpSink::Mode::RefuseReceiver;
    else if (modeName == QLatin1String("drop"))
        mode = SmtpSink::Mode::DropConnection;
    else if (modeName == QLatin1String("silent"))
        mode = SmtpSink::Mode::Silent;
    else if (modeName == QLatin1String("stall"))
        mode = SmtpSink::Mode::StallAfterMessage;
    else if (modeName != QLatin1String("accept")) {
        std::fprintf(stderr, "smtp-sink: not a mode: %s\n", qPrintable(modeName));
        return 2;
    }

    SmtpSink sink(static_cast<quint16>(port));
    if (!sink.isListening()) {
        std::fprintf(stderr, "smtp-sink: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    // Set before exec(), so that the event loop starts with the chosen behaviour.
    sink.setMode(mode);
    sink.setMailObserver([](const SmtpSinkMail& mail) {
        // The format supplies the outermost angle brackets and join the inner ones: receivers a
        // and b print as <a>, <b>.
        std::printf("--- mail from <%s> to <%s>\n", mail.from.constData(), mail.to.join(">, <").constData());
        for (const QByteArray& name : mail.headerNames())
            std::printf("%s: %s\n", name.constData(), mail.header(name).constData());
        // Mail lines end in CRLF; the carriage returns are dropped for the terminal. The decoded
        // body is a temporary that lives until the printf call ends, so its constData() pointer
        // must not be kept beyond it.
        std::printf("\n%s\n--- end\n", mail.decodedBody().replace("\r\n", "\n").constData());
        std::fflush(stdout);
    });
    // Comes after the listening check and is flushed, so whoever starts this program can take the
    // line as the sign to connect.
    std::printf("smtp-sink: listening on 127.0.0.1:%u\n", port);
    std::fflush(stdout);
    return QCoreApplication::exec();
}
