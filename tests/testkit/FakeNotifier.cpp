/*
 * Keeps registrations and notifications in lists for the test to read; a notification posted while
 * the notifier is unavailable is dropped.
 */
#include "testkit/FakeNotifier.h"

FakeNotifier::~FakeNotifier() = default;

void FakeNotifier::registerApplication(const Registration& registration)
{
    m_registrations.append(registration);
}

void FakeNotifier::notify(const Notification& notification)
{
    if (m_available)
        m_posts.append(notification);
}

void FakeNotifier::launch()
{
    // Set before the signal, so that a directly connected slot can already post.
    m_available = true;
    emit launched();
}

QList<std::pair<QString, QString>> FakeNotifier::notifications() const
{
    QList<std::pair<QString, QString>> shown;
    for (const Notification& post : m_posts)
        shown.append({post.title, post.description});
    return shown;
}
