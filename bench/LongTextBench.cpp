// Times text of megabytes where the user meets it: a 4 MB word without a blank put into the main window's
// message area, to the area painted (target: well under a second, 500 ms), and the templates window opened
// with such a template in its list, to the list painted (200 ms). Beside the first, Qt's own editor showing the
// same characters in lines of 2,000; beside the second, the templates read through SQLCipher's C API.
#include "BenchKit.h"
#include "BenchProgram.h"

#include "controls/ListBox.h"
#include "controls/TextArea.h"
#include "core/App.h"
#include "core/Database.h"
#include "core/MessageTemplates.h"
#include "mainwindow/winMain.h"
#include "messages/winVorlage.h"

#include "testkit/MainControls.h"
#include "testkit/Windows.h"

#include <QApplication>
#include <QPlainTextEdit>

#include <cstdio>

namespace {

QString longWord()
{
    return QString(4 * 1024 * 1024, QLatin1Char('x')) + QStringLiteral("ü😀");
}

// The same characters as lines of 2,000, the longest that Qt lays out at once without trouble.
QString inLines(const QString& word)
{
    QString lines;
    lines.reserve(word.size() + word.size() / 2000 + 1);
    for (qsizetype at = 0; at < word.size(); at += 2000) {
        if (at > 0)
            lines += QLatin1Char('\n');
        lines += QStringView(word).mid(at, 2000);
    }
    return lines;
}

} // namespace

int main(int argc, char* argv[])
{
    BenchKit::useOffscreenUnlessSet();
    BenchKit::Runner runner(argc, argv);
    BenchProgram program(argc, argv);
    App& app = program.app;
    const QString word = longWord();
    if (!app.CreateDBprefs() || !MessageTemplates(app.DBprefs()).save({QStringLiteral("Hallo"), word})) {
        std::fprintf(stderr, "could not store the templates: %s\n", qPrintable(app.DBprefs().lastErrorMessage()));
        return 1;
    }
    winMain& window = winMain::instance(app);
    window.show();
    QApplication::processEvents();
    TextArea* area = MainControls(window).txtAreaMessageStandard;
    BenchKit::Table table(runner);
    if (!table.check(area != nullptr, "the main window has its message area"))
        return table.exitCode();

    bool whole = true;
    runner.timed("LongWordIntoMessage", 5, [&] {
        area->setText(QString());
        QApplication::processEvents();
        const double ms = BenchKit::msUntilPainted(area->viewport(), [&] { area->setText(word); });
        whole = whole && area->text() == word;
        return ms;
    });
    QPlainTextEdit bare;
    bare.resize(area->size());
    bare.show();
    const QString lines = inLines(word);
    runner.timed("LongWordIntoMessage/bare", 5, [&] {
        bare.clear();
        QApplication::processEvents();
        return BenchKit::msUntilPainted(bare.viewport(), [&] { bare.setPlainText(lines); });
    });

    bool listed = true;
    runner.timed("TemplatesWithLongRow", 5, [&] {
        winVorlage& templates = winVorlage::instance(app);
        auto* list = templates.findChild<ListBox*>(QStringLiteral("listboxVorlage"));
        if (list == nullptr)
            return -1.0;
        const double ms = BenchKit::msUntilPainted(list->viewport(), [&] { templates.Show(); });
        listed = listed && list->model()->rowCount() == 2;
        templates.close();
        QApplication::processEvents();
        return ms;
    });
    runner.timed("TemplatesWithLongRow/bare", 5, [&] {
        int rows = 0;
        const double ms = BenchKit::milliseconds(
            [&] { rows = BenchKit::bareRows(app.DBprefs().handle(), "SELECT draft FROM drafts ORDER BY id"); });
        return rows == 2 ? ms : -1;
    });
    runner.run();

    table.check(whole, "the message area holds the whole word");
    table.check(listed, "the templates window lists both templates");
    table.add({"4 MB word into the message area, to painted",
               runner.medianMs("LongWordIntoMessage"),
               "Qt's editor, the same text in 2,000-char lines",
               runner.medianMs("LongWordIntoMessage/bare"),
               BenchKit::Unit::Milliseconds,
               {BenchKit::Target::Kind::Below, 500}});
    table.add({"templates window with a 4 MB row, to painted",
               runner.medianMs("TemplatesWithLongRow"),
               "the templates read, every column",
               runner.medianMs("TemplatesWithLongRow/bare"),
               BenchKit::Unit::Milliseconds,
               {BenchKit::Target::Kind::Below, 200}});
    closeAllWindows();
    return table.exitCode();
}
