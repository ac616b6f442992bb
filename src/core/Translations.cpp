#include "core/Translations.h"

#include "core/LocalizedText.h"

#include "BuildSettings.h"

#include <QUrl>

// A text's translation key: its name behind "Translations.".
#define KVELTA_TRANSLATION_KEY(name) "Translations." #name

namespace Translations {

namespace {

// The host of the service's web site, named on the button that opens it.
QString serviceHost()
{
    return QUrl(QString::fromUtf8(BuildSettings::ServiceBaseUrl)).host();
}

// The service's domain as the texts name it: the host without a leading "www" label.
QString serviceDomain()
{
    const QString host = serviceHost();
    return host.startsWith(QLatin1String("www."), Qt::CaseInsensitive) ? host.mid(4) : host;
}

// Each default is made by its own function, which the text's function and the table entry share; a computed one
// is made anew at every call, so it always follows the build settings compiled in.
#define KVELTA_DEFINE_FIXED_DEFAULT(name, text)                                                                        \
    QString name##Default()                                                                                            \
    {                                                                                                                  \
        return QStringLiteral(text);                                                                                   \
    }
#define KVELTA_DEFINE_COMPUTED_DEFAULT(name, ...)                                                                      \
    QString name##Default()                                                                                            \
    {                                                                                                                  \
        return __VA_ARGS__;                                                                                            \
    }
KVELTA_TRANSLATION_TABLE(KVELTA_DEFINE_FIXED_DEFAULT, KVELTA_DEFINE_COMPUTED_DEFAULT)
#undef KVELTA_DEFINE_FIXED_DEFAULT
#undef KVELTA_DEFINE_COMPUTED_DEFAULT

} // namespace

#define KVELTA_DEFINE_TRANSLATION(name, ...)                                                                           \
    QString name()                                                                                                     \
    {                                                                                                                  \
        return localizedText(KVELTA_TRANSLATION_KEY(name), name##Default());                                           \
    }
KVELTA_TRANSLATION_TABLE(KVELTA_DEFINE_TRANSLATION, KVELTA_DEFINE_TRANSLATION)
#undef KVELTA_DEFINE_TRANSLATION

namespace {

#define KVELTA_ENTRY(name, ...) Entry{#name, KVELTA_TRANSLATION_KEY(name), &name##Default, &name},
constexpr Entry entries[] = {KVELTA_TRANSLATION_TABLE(KVELTA_ENTRY, KVELTA_ENTRY)};
#undef KVELTA_ENTRY

} // namespace

std::span<const Entry> all()
{
    return entries;
}

} // namespace Translations
