#pragma once

#include <QByteArray>
#include <QList>

#include <optional>
#include <utility>

// Sets environment variables for the rest of a test and puts back what was there before when it ends.
// libcurl reads the proxy variables at each request, so they take effect at once.
class EnvironmentScope
{
public:
    EnvironmentScope() = default;
    ~EnvironmentScope();
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

    void set(const char* name, const QByteArray& value);
    void unset(const char* name);

private:
    void remember(const char* name);

    QList<std::pair<QByteArray, std::optional<QByteArray>>> m_saved;
};
