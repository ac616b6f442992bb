#pragma once

#include "platform/Notifier.h"

#include <QList>
#include <QString>

#include <utility>

// Records registrations and notifications; available unless a test says otherwise.
class FakeNotifier : public Notifier
{
    Q_OBJECT

public:
    FakeNotifier() = default;
    ~FakeNotifier() override;

    [[nodiscard]] bool isAvailable() const override { return m_available; }
    void registerApplication(const Registration& registration) override;
    void notify(const Notification& notification) override;

    void setAvailable(bool available) { m_available = available; }
    // The service starts: available from now on, and says so.
    void launch();

    // Title and description of each notification shown.
    [[nodiscard]] QList<std::pair<QString, QString>> notifications() const;
    [[nodiscard]] const QList<Notification>& posts() const { return m_posts; }
    [[nodiscard]] const QList<Registration>& registrations() const { return m_registrations; }

private:
    bool m_available = true;
    QList<Notification> m_posts;
    QList<Registration> m_registrations;
};
