#include "platform/SessionBus.h"

#include <mutex>
#include <thread>

// What the connecting thread shares with the object: the thread may outlive it.
struct SessionBus::Relay
{
    std::mutex mutex;
    SessionBus* target = nullptr;
};

SessionBus::SessionBus(QObject* parent) : QObject(parent), m_relay(std::make_shared<Relay>())
{
    m_relay->target = this;
}

SessionBus::~SessionBus()
{
    const std::lock_guard lock(m_relay->mutex);
    m_relay->target = nullptr;
}

void SessionBus::start()
{
    // Not joined: a thread held by a bus that never answers must not hold the program's end either.
    std::thread([relay = m_relay] {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        const std::lock_guard lock(relay->mutex);
        if (relay->target == nullptr)
            return;
        // Posted to the object: should it go before the event is handled, the event goes with it.
        SessionBus* target = relay->target;
        QMetaObject::invokeMethod(
            target, [target, bus] { emit target->answered(bus); }, Qt::QueuedConnection);
    }).detach();
}
