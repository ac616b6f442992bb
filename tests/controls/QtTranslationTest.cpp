/*
 * Checks that the captions of Qt's own buttons follow the translation object and return to English
 * when it is destroyed. Each case builds a QtTranslation from a locale and a folder inside a block
 * of its own, asks whether one was installed, and reads the captions from a new message box. Both
 * an unsupported language and an unusable folder must leave the English texts in place.
 */
#include "platform/QtTranslation.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The captions Qt gives the standard buttons of a message box as it is made now.
QStringList standardButtonTexts()
{
    QMessageBox box;
    // button returns null for a standard button that was not set, so the four read below have to
    // be set first.
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    return {box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text(),
            box.button(QMessageBox::Ok)->text(), box.button(QMessageBox::Cancel)->text()};
}

// OK is the same in both lists; the other three captions tell the languages apart.
const QStringList english{QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("OK"),
                          QStringLiteral("Cancel")};
const QStringList german{QStringLiteral("&Ja"), QStringLiteral("&Nein"), QStringLiteral("OK"),
                         QStringLiteral("Abbrechen")};

TEST(QtTranslation, QtsOwnButtonsFollowTheDesktopsLanguageAndStayEnglishWithoutATranslation)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    struct Case
    {
        const char* name;
        QLocale locale;
        QString folder;
        bool installed;
        QStringList texts;
    };
    const Case cases[] = {
        {"German, from the name LANG gives", QLocale(QStringLiteral("de_DE.UTF-8")), QtTranslation::installedFolder(),
         true, german},
        {"Austrian German takes the German translation", QLocale(QLocale::German, QLocale::Austria),
         QtTranslation::installedFolder(), true, german},
        {"the C locale", QLocale::c(), QtTranslation::installedFolder(), false, english},
        {"a language Qt has no translation for", QLocale(QLocale::Esperanto), QtTranslation::installedFolder(), false,
         english},
        {"no translations installed", QLocale(QLocale::German, QLocale::Germany), empty.path(), false, english},
        {"no folder at all", QLocale(QLocale::German, QLocale::Germany), QString(), false, english},
    };
    // Without English at the start, the cases that install nothing would prove nothing.
    ASSERT_EQ(standardButtonTexts(), english);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            const QtTranslation translation(c.locale, c.folder);
            EXPECT_EQ(translation.isInstalled(), c.installed);
            EXPECT_EQ(standardButtonTexts(), c.texts);
        }
        // Gone with the object: the next case starts from Qt's English.
        EXPECT_EQ(standardButtonTexts(), english);
    }
}

} // namespace
