#include "testkit/FakeNotifier.h"

FakeNotifier::~FakeNotifier() = default;

void FakeNotifier::notify(const QString& title, const QString& description)
{
    if (m_available)
        m_notifications.append({title, description});
}
