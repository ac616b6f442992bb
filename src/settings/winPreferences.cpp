#include "settings/winPreferences.h"

#include "core/App.h"
#include "core/Translations.h"

QPointer<winPreferences> winPreferences::s_instance;

winPreferences& winPreferences::instance(App& app)
{
    if (s_instance.isNull())
        s_instance = new winPreferences(app);
    return *s_instance;
}

winPreferences* winPreferences::existing()
{
    return s_instance.data();
}

winPreferences::winPreferences(App& app) : QWidget(nullptr, Qt::Window), m_app(app)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("winPreferences"));
    setWindowTitle(Translations::winPreferencesTitle());
    resize(480, 340);
}

winPreferences::~winPreferences() = default;

void winPreferences::Show()
{
    show();
    raise();
    activateWindow();
}
