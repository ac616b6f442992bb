#include "platform/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QtTranslation::QtTranslation(const QLocale& locale, const QString& folder)
{
    // qtbase alone carries the texts of the widgets the program uses; the catalogue "qt" would pull in
    // every module's translation.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder))
        return;
    if (!QCoreApplication::installTranslator(translator.get()))
        return;
    m_translator = std::move(translator);
}

QtTranslation::~QtTranslation()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

QString QtTranslation::installedFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}
