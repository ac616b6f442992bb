// A stand-in for the SMS service, to try the program without it:
//   fake-gateway --port 8080
// and the program built with -DServiceBaseUrl=http://127.0.0.1:8080. Every request is printed.
#include "testkit/FakeGateway.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

// Checks the arguments, sets up the gateway's answers and hands over to the event loop. Wrong
// arguments end with 2, a port that cannot be opened with 1.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fake-gateway"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Answers the Kvelta program's gateway requests on 127.0.0.1: prices 790, credit 123456, sends 100,<n>, "
        "delivery status 100,<now>."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringList{QStringLiteral("p"), QStringLiteral("port")},
                                        QStringLiteral("Port to listen on (default 8080)."), QStringLiteral("port"),
                                        QStringLiteral("8080"));
    parser.addOption(portOption);
    const QCommandLineOption statusOption(
        QStringLiteral("status"),
        QStringLiteral("Answer to every delivery-status query, e.g. 101 or 103,1700000000 "
                       "(default: 100 and the current Unix time)."),
        QStringLiteral("answer"));
    parser.addOption(statusOption);
    const QCommandLineOption statusForOption(
        QStringLiteral("status-for"),
        QStringLiteral("Answer to the delivery-status query of one message id, e.g. 3=105; may be repeated."),
        QStringLiteral("id=answer"));
    parser.addOption(statusForOption);
    parser.process(application);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    // toUInt clears ok for text and negative numbers. The upper limit matters because the cast to
    // quint16 below would wrap: 65616 would become port 80.
    if (!ok || port == 0 || port > 65535) {
        std::fprintf(stderr, "fake-gateway: not a port: %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }

    FakeGateway gateway(static_cast<quint16>(port));
    if (!gateway.isListening()) {
        std::fprintf(stderr, "fake-gateway: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    if (parser.isSet(statusOption))
        gateway.setAnswer(GatewayRequestKind::QueryStatus,
                          FakeGatewayAnswer::text(parser.value(statusOption).toUtf8()));
    // values() gives every occurrence of the option, so each repetition adds a rule for its
    // message id.
    for (const QString& rule : parser.values(statusForOption)) {
        const qsizetype equals = rule.indexOf(QLatin1Char('='));
        // indexOf gives -1 without an equals sign and 0 for an empty id, as in "=105"; both are
        // refused. "3=" passes and sets an empty answer.
        if (equals <= 0) {
            std::fprintf(stderr, "fake-gateway: not id=answer: %s\n", qPrintable(rule));
            return 2;
        }
        // Splits at the first equals sign: "3=103,1700000000" gives id "3" and answer
        // "103,1700000000". Later equals signs stay in the answer.
        gateway.setStatusAnswer(rule.left(equals).toUtf8(), FakeGatewayAnswer::text(rule.mid(equals + 1).toUtf8()));
    }
    // Prints the path followed by " key=value" pairs. Spaces, semicolons, colons and commas in
    // values stay readable, while a line break becomes %0A and cannot split the output line.
    gateway.setRequestObserver([](const FakeGatewayRequest& request) {
        QByteArray line = request.path;
        for (const auto& [key, value] : request.query)
            line += ' ' + key + '=' + value.toPercentEncoding(" ;:,");
        std::printf("%s\n", line.constData());
        std::fflush(stdout);
    });
    // Printed once the port is open and flushed at once, so a script reading a pipe can wait for
    // this line before sending requests.
    std::printf("fake-gateway: %s\n", qPrintable(gateway.baseUrl().toString()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
