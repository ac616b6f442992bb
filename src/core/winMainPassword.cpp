/*
 * Keeps one shared password prompt: instance() creates it on demand, while existing() may return
 * null.
 */
#include "core/winMainPassword.h"

#include "core/App.h"
#include "core/Translations.h"

QPointer<winMainPassword> winMainPassword::s_instance;

winMainPassword& winMainPassword::instance(App& app)
{
    if (s_instance.isNull())
        s_instance = new winMainPassword(app);
    return *s_instance;
}

winMainPassword* winMainPassword::existing()
{
    return s_instance.data();
}

winMainPassword::winMainPassword(App& app) : m_app(app)
{
    // Closing deletes the prompt, which nulls the QPointer, so the next instance() call builds a
    // new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("winMainPassword"));
    setWindowTitle(Translations::winMainPasswordTitle());
    setFixedSize(330, 171);
}

winMainPassword::~winMainPassword() = default;
