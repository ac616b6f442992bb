#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QObject>

#include <memory>

// The program's use of the session bus. libdbus waits for a bus without a bound that helps: it connects a unix socket
// with a blocking connect(), waits for the authentication's answers for ever, and for every answer to a call up to
// 25 seconds. Every QtDBus connection of the process is made in one thread of Qt's, and a thread that asks for one
// waits there, the thread that draws the windows too (Qt's accessibility bridge and the window's global menu ask for
// the session bus on it). So the bus is looked at first on a socket of this class's own with a deadline, and only a
// bus that has just answered the whole look is given to libdbus, at exactly the address looked at; the process never
// lets libdbus launch a bus of its own.
class SessionBus : public QObject
{
    Q_OBJECT

public:
    enum class State
    {
        // Nothing takes the connection, the bus refuses it at once, or the address is of a kind that is not used.
        None,
        // The bus went through the whole look in time.
        Answering,
        // The bus took the connection and then stayed silent, stalled, or spoke another protocol.
        Mute,
    };

    struct Check
    {
        State state = State::None;
        // Whether the bus named an owner for a service that Qt's own parts look for on the window's thread: the
        // accessibility bus (org.a11y.Bus) or the global menu's registrar (com.canonical.AppMenu.Registrar).
        bool qtServices = false;
    };

    // Looks at the bus at address, all within timeoutMs: connects, authenticates, registers (Hello) and asks the bus
    // whether Qt's services have owners, as libdbus and Qt would. Each entry of the address is tried as libdbus tries
    // it (unix: path, abstract or runtime, tcp:, nonce-tcp:); the first that takes the connection counts.
    [[nodiscard]] static Check check(const QByteArray& address, int timeoutMs);

    // What the start found, and what the process and its children use.
    struct Choice
    {
        // The address looked at: the environment's, or the user's bus in the runtime folder where the environment
        // names none; empty where there is neither.
        QByteArray address;
        Check found;
        int timeoutMs = 0;
        // What the programs that this one starts are given: the address looked at, or none that libdbus launches a
        // bus for.
        QByteArray forChildren;
    };

    // Before the application object: looks at the session bus and gives Qt's own parts exactly that bus where it
    // answered and holds a service they use, else none at all.
    [[nodiscard]] static Choice choose(int timeoutMs);
    // Once the application object exists, on its thread: makes Qt's own session connection now, from the choice, so
    // that no later use on this thread waits for another connection; then leaves the address for the children.
    static void settle(const Choice& choice);

    explicit SessionBus(QObject* parent = nullptr);
    ~SessionBus() override;

    // Connects the program's own connection to the chosen address in a thread of its own and returns at once:
    // answered() follows on this object's thread once connected, never after this object has gone. Each try looks at
    // the bus first and connects only where it answered; a bus that does not is tried again every few seconds.
    void start(const Choice& choice);

    // How long a bus that did not answer is left alone between two tries.
    static constexpr int retryMs = 2000;

signals:
    // The program's connection to the session bus.
    void answered(const QDBusConnection& bus);

private:
    struct Relay;
    std::shared_ptr<Relay> m_relay;
};
