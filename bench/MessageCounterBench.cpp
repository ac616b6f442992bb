// Times the counter line for a 1071-character message: it is rebuilt on every keystroke, so it must stay
// far below what a user could notice (the goal is 0.1 ms). Run by hand: build/test/bench/MessageCounterBench
#include "controls/TextArea.h"
#include "core/TextLength.h"
#include "mainwindow/MessageCounter.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr double goalMicroseconds = 100.0;

// Microseconds per call of work, averaged over enough calls to take about half a second.
template <typename Work> double microsecondsPerCall(Work work)
{
    int calls = 1;
    for (;;) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < calls; ++i)
            work();
        const qint64 elapsed = timer.nsecsElapsed();
        if (elapsed > 500'000'000 || calls > (1 << 24))
            return static_cast<double>(elapsed) / 1000.0 / calls;
        calls *= 2;
    }
}

bool report(const char* what, double microseconds)
{
    const bool ok = microseconds < goalMicroseconds;
    std::printf("%-48s %9.3f us  %s\n", what, microseconds, ok ? "ok" : "TOO SLOW");
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    // Umlauts, an emoji and line ends, so that the count cannot take a shortcut over plain ASCII.
    QString source;
    while (TextLength::characters(source) < 1071)
        source += QStringLiteral("Grüße aus Köln \U0001F600\n");
    const QString text = TextLength::prefix(source, 1071).toString();
    TextArea area;
    area.setText(text);

    const QString route = QStringLiteral("1");
    const QString price = QStringLiteral("790");
    std::printf("%lld characters, counter line: %s\n", static_cast<long long>(TextLength::characters(text)),
                qPrintable(*MessageCounter::label(MessageCounter::Tab::Standard, route, price, text)));

    volatile qsizetype sink = 0;
    bool ok = report("counter line from the text", microsecondsPerCall([&] {
                         sink = sink + MessageCounter::label(MessageCounter::Tab::Standard, route, price, text)->size();
                     }));
    ok = report("text read from the area, then the counter line", microsecondsPerCall([&] {
                    sink =
                        sink +
                        MessageCounter::label(MessageCounter::Tab::Standard, route, price, area.toPlainText())->size();
                })) &&
         ok;
    return ok ? 0 : 1;
}
