#pragma once

#include "platform/Notifier.h"

#include <QList>
#include <QString>

#include <utility>

// Records notifications; available unless a test says otherwise.
class FakeNotifier : public Notifier
{
public:
    FakeNotifier() = default;
    ~FakeNotifier() override;

    [[nodiscard]] bool isAvailable() const override { return m_available; }
    void notify(const QString& title, const QString& description) override;

    void setAvailable(bool available) { m_available = available; }
    [[nodiscard]] const QList<std::pair<QString, QString>>& notifications() const { return m_notifications; }

private:
    bool m_available = true;
    QList<std::pair<QString, QString>> m_notifications;
};
