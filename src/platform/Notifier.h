#pragma once

#include <QString>

// Desktop notifications. Where no notification service is reachable, isAvailable() is false and
// notify() does nothing.
class Notifier
{
public:
    virtual ~Notifier() = default;

    [[nodiscard]] virtual bool isAvailable() const = 0;
    virtual void notify(const QString& title, const QString& description) = 0;
};
