#pragma once

#include <QDBusConnection>
#include <QObject>

#include <memory>

// The first connection to the session bus, made in a thread of its own. Connecting waits for the bus's
// answers without a bound that helps: a bus that accepts the connection and never answers (a stopped bus
// daemon) would hold the thread for minutes, and the program's start with it. Only the notifications wait.
class SessionBus : public QObject
{
    Q_OBJECT

public:
    explicit SessionBus(QObject* parent = nullptr);
    ~SessionBus() override;

    // Whether connecting to the session bus at address ends within timeoutMs: true where the opening of a connection
    // (the authentication and the Hello call) completes, or fails, in time, and for an address of a kind this cannot
    // try; false where a bus takes the connection and then stays silent. The address's entries are tried in turn as
    // libdbus tries them (unix: path, abstract or runtime, tcp:, nonce-tcp:). Qt's own accessibility bridge connects
    // to the session bus on the thread that draws the windows, and waits for ever where the bus never answers: a
    // program that finds its bus mute starts without one.
    [[nodiscard]] static bool answers(const QByteArray& address, int timeoutMs);
    // Before the application object exists: where the session bus of the environment does not answer, the
    // process's own parts (Qt's among them) take it for none from now on, and this gives its address; empty
    // where the bus answered. Where the environment names no bus, the process uses the user's bus in the runtime
    // folder, or none: never one that libdbus would launch for it.
    [[nodiscard]] static QByteArray dropIfMute(int timeoutMs);

    // Starts connecting and returns at once. answered() follows on this object's thread once the bus has
    // answered or failed; never after this object has gone. With the address of a bus found mute, the bus
    // is tried again every few seconds, and connected once it answers; notifications wait until then.
    void start(const QByteArray& muteAddress = {});

    // How long a mute bus is left alone between two tries.
    static constexpr int retryMs = 2000;

signals:
    // The session bus, connected or not.
    void answered(const QDBusConnection& bus);

private:
    struct Relay;
    std::shared_ptr<Relay> m_relay;
};
