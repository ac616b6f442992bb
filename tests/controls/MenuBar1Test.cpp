/*
 * Compares a freshly built menu bar with a table of expected entries and tries the calls that find
 * an entry by name. The actions of the three menus are joined into one list and matched with the
 * table by index, so a wrong order fails as surely as a wrong caption. Further tests cover
 * shortcut texts, handlers bound by name, and the static accessors, which depend on a bar being
 * alive.
 */
#include "controls/MenuBar1.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// The strings are UTF-8 and go through fromUtf8, since captions and even one object name hold
// umlauts. A caption of "-" marks a separator, whose text is then not compared.
struct Row
{
    const char* menu;
    const char* name;
    const char* caption;
    QKeySequence shortcut;
};

// Every entry of the bar, in the order shown; an empty sequence means no shortcut.
const Row rows[] = {
    {"FileMenu", "AppkFileImportieren", "Importieren", {}},
    {"FileMenu", "AppkFileExportieren", "Exportieren", {}},
    {"FileMenu", "UntitledSeparator3", "-", {}},
    {"FileMenu", "AppkFileBackup", "Backup sichern", {}},
    {"FileMenu", "AppkFileBackupRestore", "Backup wiederherstellen", {}},
    {"FileMenu", "UntitledSeparator1", "-", {}},
    {"FileMenu", "AblageEinstellungen", "Einstellungen", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
    {"FileMenu", "UntitledSeparator2", "-", {}},
    {"FileMenu", "FileQuit", "Beenden", QKeySequence(Qt::CTRL | Qt::Key_Q)},
    {"EditMenu", "EditUndo", "&Rückgängig", QKeySequence(Qt::CTRL | Qt::Key_Z)},
    {"EditMenu", "UntitledMenu1", "-", {}},
    {"EditMenu", "EditCut", "&Ausschneiden", QKeySequence(Qt::CTRL | Qt::Key_X)},
    {"EditMenu", "EditCopy", "&Kopieren", QKeySequence(Qt::CTRL | Qt::Key_C)},
    {"EditMenu", "EditPaste", "&Einfügen", QKeySequence(Qt::CTRL | Qt::Key_V)},
    {"EditMenu", "EditClear", "&Löschen", {}},
    {"EditMenu", "UntitledMenu0", "-", {}},
    {"EditMenu", "EditSelectAll", "&Alles auswählen", QKeySequence(Qt::CTRL | Qt::Key_A)},
    {"HilfeMenu", "HilfeHilfe", "Hilfe", QKeySequence(Qt::Key_F1)},
    {"HilfeMenu", "UntitledSeparator0", "-", {}},
    {"HilfeMenu", "HilfeUpdate", "Update", {}},
    {"HilfeMenu", "HilfeAsisstent", "Konfigurationssasistent", {}},
    {"HilfeMenu", "HilfeKontostandaufladen", "Kontostand aufladen", {}},
    {"HilfeMenu", "UntitledSeparator4", "-", {}},
    {"HilfeMenu", "HilfeFeedbackabgeben", "Feedback abgeben", {}},
    {"HilfeMenu", "UntitledSeparator", "-", {}},
    {"HilfeMenu", "HilfeÜberKvelta", "Über Kvelta", {}},
};

TEST(MenuBarEntries, BuildsTheThreeMenusInOrder)
{
    MenuBar1 bar;
    const QList<QAction*> menus = bar.actions();
    // The loop reads menus[0] to menus[2], so a different count has to end the test here.
    ASSERT_EQ(menus.size(), 3);
    const char* const names[] = {"FileMenu", "EditMenu", "HilfeMenu"};
    const char* const captions[] = {"&Ablage", "&Bearbeiten", "Hilfe"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(menus[i]->objectName(), QString::fromUtf8(names[i]));
        EXPECT_EQ(menus[i]->text(), QString::fromUtf8(captions[i]));
        // Ends the test on an action without a submenu, because the next line dereferences the
        // pointer.
        ASSERT_NE(menus[i]->menu(), nullptr);
        EXPECT_EQ(menus[i]->menu()->objectName(), QString::fromUtf8(names[i]));
        EXPECT_EQ(bar.entry(QString::fromUtf8(names[i])), menus[i]);
    }
}

TEST(MenuBarEntries, EveryEntryHasItsNameCaptionShortcutAndPlace)
{
    MenuBar1 bar;
    QList<QAction*> built;
    // Joining the menus in bar order gives the indices of rows: 9 file entries at 0 to 8, 8 edit
    // entries at 9 to 16, 9 help entries at 17 to 25.
    for (QAction* menu : bar.actions())
        built += menu->menu()->actions();
    ASSERT_EQ(built.size(), static_cast<qsizetype>(std::size(rows)));
    for (qsizetype i = 0; i < built.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        QAction* action = built[i];
        const QString caption = QString::fromUtf8(row.caption);
        EXPECT_EQ(action->objectName(), QString::fromUtf8(row.name));
        EXPECT_EQ(action->parent()->objectName(), QString::fromUtf8(row.menu));
        EXPECT_EQ(action->isSeparator(), caption == QLatin1String("-"));
        if (!action->isSeparator()) {
            EXPECT_EQ(action->text(), caption);
        }
        EXPECT_EQ(action->shortcut(), row.shortcut);
        // Under Qt's default role, macOS may move an action to the application menu on account of
        // its text; NoRole keeps it where the table puts it.
        EXPECT_EQ(action->menuRole(), QAction::NoRole);
        EXPECT_TRUE(action->isEnabled());
        // Also proves the names unique: of two actions sharing a name, the lookup could return
        // just one, and the other would fail here.
        EXPECT_EQ(bar.entry(action->objectName()), action);
    }
    EXPECT_EQ(bar.entry(QStringLiteral("NoSuchEntry")), nullptr);
}

TEST(MenuBarEntries, ShortcutTextsTranslateToKeySequences)
{
    struct Case
    {
        const char* text;
        QKeySequence sequence;
    };
    // Cmd maps to Qt::CTRL, which Qt itself binds to the Command key on macOS, and a lone "?"
    // gives F1 rather than a typed question mark.
    const Case cases[] = {
        {"", {}},
        {"Cmd+Q", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"Cmd+,", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {"?", QKeySequence(Qt::Key_F1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MenuBar1::keySequence(QString::fromLatin1(c.text)), c.sequence);
    }
}

TEST(MenuBarEntries, HandlersAreBoundByEntryName)
{
    MenuBar1 bar;
    int calls = 0;
    QObject context;
    EXPECT_TRUE(bar.addMenuHandler(QStringLiteral("HilfeUpdate"), &context, [&calls] {
        ++calls;
        return true;
    }));
    EXPECT_FALSE(bar.addMenuHandler(QStringLiteral("NoSuchEntry"), &context, [] { return true; }));
    bar.entry(QStringLiteral("HilfeUpdate"))->trigger();
    // This entry has no handler, so the count stays at 1 if the binding is tied to the named
    // entry.
    bar.entry(QStringLiteral("HilfeHilfe"))->trigger();
    EXPECT_EQ(calls, 1);
}

TEST(MenuBarEntries, TheEditEntriesAreReachableWhileABarExists)
{
    {
        // The inner block ends the bar's life, so the static accessors can be checked with and
        // without one.
        MenuBar1 bar;
        EXPECT_EQ(MenuBar1::existing(), &bar);
        EXPECT_EQ(MenuBar1::EditCut(), bar.entry(QStringLiteral("EditCut")));
        EXPECT_EQ(MenuBar1::EditCopy(), bar.entry(QStringLiteral("EditCopy")));
        EXPECT_EQ(MenuBar1::EditPaste(), bar.entry(QStringLiteral("EditPaste")));
        EXPECT_EQ(MenuBar1::EditClear(), bar.entry(QStringLiteral("EditClear")));
    }
    EXPECT_EQ(MenuBar1::existing(), nullptr);
    EXPECT_EQ(MenuBar1::EditCut(), nullptr);
}

} // namespace
