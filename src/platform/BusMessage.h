#pragma once

#include <QByteArray>
#include <QByteArrayList>

#include <optional>

// One message of the D-Bus wire protocol, as far as a look at the session bus without libdbus needs it: method
// calls, returns and errors whose bodies hold a string, a boolean or nothing, written little-endian, and the header
// and first argument of any message read in either byte order.
class BusMessage
{
public:
    enum class Type : quint8
    {
        MethodCall = 1,
        MethodReturn = 2,
        Error = 3,
        Signal = 4,
    };

    // A call to the bus itself (org.freedesktop.DBus), with string arguments.
    [[nodiscard]] static BusMessage busCall(quint32 serial, const QByteArray& member,
                                            const QByteArrayList& arguments = {});
    // The answer to call, empty until an argument is added.
    [[nodiscard]] static BusMessage returnTo(const BusMessage& call, quint32 serial);
    [[nodiscard]] static BusMessage errorTo(const BusMessage& call, quint32 serial, const QByteArray& errorName);

    BusMessage& addString(const QByteArray& text);
    BusMessage& addBool(bool value);

    // The message in the wire format.
    [[nodiscard]] QByteArray encoded() const;

    enum class Reading
    {
        Taken,
        // More bytes are needed.
        Incomplete,
        // Not a message this can read: a wrong byte order mark, version or length, or a header it cannot walk.
        Broken,
    };
    // Takes the first whole message off the front of bytes into message.
    [[nodiscard]] static Reading take(QByteArray& bytes, BusMessage& message);

    [[nodiscard]] Type type() const { return m_type; }
    [[nodiscard]] quint32 serial() const { return m_serial; }
    [[nodiscard]] quint32 replySerial() const { return m_replySerial; }
    [[nodiscard]] const QByteArray& member() const { return m_member; }
    [[nodiscard]] const QByteArray& path() const { return m_path; }
    [[nodiscard]] const QByteArray& signature() const { return m_signature; }
    // The first argument, where the body begins with one of that kind.
    [[nodiscard]] std::optional<QByteArray> firstString() const;
    [[nodiscard]] std::optional<bool> firstBool() const;

    // Messages longer than this are refused: every answer the look waits for is a few dozen bytes.
    static constexpr qsizetype maximumSize = 1 << 20;

private:
    [[nodiscard]] quint32 bodyNumber(qsizetype at) const;

    Type m_type = Type::MethodCall;
    quint32 m_serial = 0;
    quint32 m_replySerial = 0;
    QByteArray m_path;
    QByteArray m_interface;
    QByteArray m_member;
    QByteArray m_errorName;
    QByteArray m_destination;
    QByteArray m_signature;
    QByteArray m_body;
    bool m_bigEndian = false;
};
