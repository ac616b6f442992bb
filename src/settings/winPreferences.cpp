#include "settings/winPreferences.h"

#include "core/App.h"
#include "core/Translations.h"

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
