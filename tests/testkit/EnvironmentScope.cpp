#include "testkit/EnvironmentScope.h"

#include <QtGlobal>

EnvironmentScope::~EnvironmentScope()
{
    // Latest first, so that a variable set twice ends as it was before the first.
    for (auto saved = m_saved.crbegin(); saved != m_saved.crend(); ++saved) {
        if (saved->second)
            qputenv(saved->first.constData(), *saved->second);
        else
            qunsetenv(saved->first.constData());
    }
}

void EnvironmentScope::set(const char* name, const QByteArray& value)
{
    remember(name);
    qputenv(name, value);
}

void EnvironmentScope::unset(const char* name)
{
    remember(name);
    qunsetenv(name);
}

void EnvironmentScope::remember(const char* name)
{
    m_saved.append(
        {QByteArray(name), qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt});
}
