#pragma once

#include "platform/Notifier.h"

// A notifier for a desktop without a notification service.
class NullNotifier : public Notifier
{
public:
    NullNotifier() = default;
    ~NullNotifier() override;

    [[nodiscard]] bool isAvailable() const override { return false; }
    void notify(const QString& title, const QString& description) override;
};
