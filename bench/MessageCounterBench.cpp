// Times the counter line for a 1071-character message: it is rebuilt on every keystroke, so it has to stay at
// a microsecond or two. Beside it, the least any counter does: one pass over the text counting its characters.
#include "BenchKit.h"

#include "controls/TextArea.h"
#include "core/TextLength.h"
#include "mainwindow/MessageCounter.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    BenchKit::useOffscreenUnlessSet();
    BenchKit::Runner runner(argc, argv);
    QApplication application(argc, argv);

    // Umlauts, an emoji and line ends, so that the count cannot take a shortcut over plain ASCII.
    QString source;
    while (TextLength::characters(source) < 1071)
        source += QStringLiteral("Grüße aus Köln \U0001F600\n");
    const QString text = TextLength::prefix(source, 1071).toString();
    TextArea area;
    area.setText(text);

    const QString route = QStringLiteral("1");
    const double price = 7.9;
    const std::optional<QString> line = MessageCounter::label(MessageCounter::Tab::Standard, route, price, text);
    std::printf("%lld characters, counter line: %s\n", static_cast<long long>(TextLength::characters(text)),
                line ? qPrintable(*line) : "none");

    volatile qsizetype sink = 0;
    runner.micro("CounterLine", [&] {
        sink = sink + MessageCounter::label(MessageCounter::Tab::Standard, route, price, text)->size();
    });
    runner.micro("CounterLineFromArea", [&] {
        sink = sink + MessageCounter::label(MessageCounter::Tab::Standard, route, price, area.plainText())->size();
    });
    runner.micro("CodePointPass", [&] {
        qsizetype characters = 0;
        for (const QChar c : text)
            characters += c.isLowSurrogate() ? 0 : 1;
        sink = sink + characters;
    });
    runner.run();

    BenchKit::Table table(runner);
    table.check(line.has_value() && !line->isEmpty(), "the counter line is made");
    const double bare = runner.medianMs("CodePointPass") * 1000.0;
    table.add({"counter line per keystroke (1,071 characters)",
               runner.medianMs("CounterLine") * 1000.0,
               "one pass over the text counting characters",
               bare,
               BenchKit::Unit::Microseconds,
               {BenchKit::Target::Kind::Below, 2.0}});
    table.add({"  with the text read from the area",
               runner.medianMs("CounterLineFromArea") * 1000.0,
               "one pass over the text counting characters",
               bare,
               BenchKit::Unit::Microseconds,
               {}});
    return table.exitCode();
}
