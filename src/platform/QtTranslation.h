#pragma once

#include <QLocale>
#include <QString>

#include <memory>

class QTranslator;

// Qt's own texts (the standard buttons of message boxes, the file dialogs, the edit menus of text fields)
// in the desktop's language, from the translations the installed Qt keeps. Installed for the lifetime of
// the object. Where no translation exists for the language, or none is installed, Qt's texts stay
// English. The program's own texts are not touched: no translation of Qt carries them.
class QtTranslation
{
public:
    // The desktop's language is that of QLocale(): the system's (LANG and its kin) unless a default is set.
    explicit QtTranslation(const QLocale& locale = QLocale(), const QString& folder = installedFolder());
    ~QtTranslation();
    QtTranslation(const QtTranslation&) = delete;
    QtTranslation& operator=(const QtTranslation&) = delete;

    [[nodiscard]] bool isInstalled() const { return m_translator != nullptr; }

    // Where the installed Qt keeps its translations.
    [[nodiscard]] static QString installedFolder();

private:
    std::unique_ptr<QTranslator> m_translator;
};
