#include "settings/winPreferencesPassword.h"

#include "core/App.h"

QPointer<winPreferencesPassword> winPreferencesPassword::s_instance;

winPreferencesPassword& winPreferencesPassword::instance(App& app)
{
    if (s_instance.isNull())
        s_instance = new winPreferencesPassword(app);
    return *s_instance;
}

winPreferencesPassword* winPreferencesPassword::existing()
{
    return s_instance.data();
}

winPreferencesPassword::winPreferencesPassword(App& app) : QWidget(nullptr, Qt::Window), m_app(app)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("winPreferencesPassword"));
    setWindowTitle(QStringLiteral("Kvelta"));
    resize(330, 171);
}

winPreferencesPassword::~winPreferencesPassword() = default;

void winPreferencesPassword::Show()
{
    show();
    raise();
    activateWindow();
}
