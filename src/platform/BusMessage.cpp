/*
 * Builds D-Bus messages field by field and turns them into bytes, and reads them back from a
 * receive buffer. A message to send starts in busCall, returnTo or errorTo, gains arguments that
 * extend body and signature together, and is laid out by encoded. In the other direction, take
 * checks the fixed 16-byte start, lets walkFields step through the header fields, and cuts out the
 * body, which firstString and firstBool then decode. Alignment ties both directions together:
 * writer and reader must count padding from the start of the message.
 */
#include "platform/BusMessage.h"

#include <QtEndian>

#include <cstring>

namespace {

// The values are the codes written on the wire, so they must not be renumbered. A code without a
// name here, such as 7 for the sender, is stepped over when reading.
enum Field : char
{
    PathField = 1,
    InterfaceField = 2,
    MemberField = 3,
    ErrorNameField = 4,
    ReplySerialField = 5,
    DestinationField = 6,
    SignatureField = 8,
};

const QByteArray busName = "org.freedesktop.DBus";

void pad(QByteArray& bytes, qsizetype alignment)
{
    while (bytes.size() % alignment != 0)
        bytes.append('\0');
}

void appendNumber(QByteArray& bytes, quint32 value)
{
    // Padding goes in before the number, so a caller's text may end at any offset.
    pad(bytes, 4);
    const quint32 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

// The length leaves out the closing zero byte: "ab" in an empty array becomes 2, 0, 0, 0, 'a',
// 'b', 0. Those are 7 bytes, and the next number starts at 8.
void appendText(QByteArray& bytes, const QByteArray& text)
{
    appendNumber(bytes, static_cast<quint32>(text.size()));
    bytes.append(text);
    bytes.append('\0');
}

// The caller must have checked that four bytes exist at this offset. Copying them avoids reading a
// quint32 through a pointer that may not be aligned for it.
quint32 numberAt(const QByteArray& bytes, qsizetype at, bool bigEndian)
{
    quint32 value = 0;
    std::memcpy(&value, bytes.constData() + at, sizeof value);
    return bigEndian ? qFromBigEndian(value) : qFromLittleEndian(value);
}

// Walks the header's fields, an array of (code, variant) structures from offset 16 to end, each aligned to 8 from
// the message's start; calls take(code, type, text or number) for each. False where the header does not hold
// together or a field's value is of a kind that no header field has.
template <typename Take> bool walkFields(const QByteArray& bytes, qsizetype end, bool bigEndian, Take take)
{
    qsizetype at = 16;
    // Rounds up to the next multiple: from 46, align(8) gives 53 / 8 * 8 = 48, and 48 stays 48.
    const auto align = [&at](qsizetype alignment) { at = (at + alignment - 1) / alignment * alignment; };
    while (at < end) {
        align(8);
        // Each variant's own signature must be exactly one character long: length 1, the type, a
        // zero byte.
        if (at + 4 > end || bytes.at(at + 1) != 1 || bytes.at(at + 3) != '\0')
            return false;
        const char code = bytes.at(at);
        const char type = bytes.at(at + 2);
        at += 4;
        switch (type) {
        case 's':
        case 'o': {
            align(4);
            if (at + 4 > end)
                return false;
            // Held in 64 bits so that a length near the 32-bit limit cannot wrap round in the
            // check below.
            const qint64 length = numberAt(bytes, at, bigEndian);
            if (at + 4 + length + 1 > end)
                return false;
            take(code, bytes.mid(at + 4, static_cast<qsizetype>(length)), 0);
            at += 4 + static_cast<qsizetype>(length) + 1;
            break;
        }
        case 'g': {
            const qsizetype length = static_cast<quint8>(bytes.at(at));
            if (at + 1 + length + 1 > end)
                return false;
            take(code, bytes.mid(at + 1, length), 0);
            at += 1 + length + 1;
            break;
        }
        // Kinds that none of the named fields uses are stepped over without calling take; the
        // check after the switch catches one that runs past the end.
        case 'y':
            at += 1;
            break;
        case 'n':
        case 'q':
            align(2);
            at += 2;
            break;
        case 'b':
        case 'i':
        case 'u':
        case 'h':
            align(4);
            if (at + 4 > end)
                return false;
            take(code, QByteArray(), numberAt(bytes, at, bigEndian));
            at += 4;
            break;
        case 'x':
        case 't':
        case 'd':
            align(8);
            at += 8;
            break;
        default:
            return false;
        }
        if (at > end)
            return false;
    }
    // The last field must finish exactly at end, which does not include the padding before the
    // body.
    return at == end;
}

} // namespace

BusMessage BusMessage::busCall(quint32 serial, const QByteArray& member, const QByteArrayList& arguments)
{
    BusMessage call;
    call.m_type = Type::MethodCall;
    call.m_serial = serial;
    call.m_path = "/org/freedesktop/DBus";
    call.m_interface = busName;
    call.m_destination = busName;
    call.m_member = member;
    for (const QByteArray& argument : arguments)
        call.addString(argument);
    return call;
}

BusMessage BusMessage::returnTo(const BusMessage& call, quint32 serial)
{
    BusMessage answer;
    answer.m_type = Type::MethodReturn;
    answer.m_serial = serial;
    // Callers match an answer to its call by this number, not by the order of arrival.
    answer.m_replySerial = call.m_serial;
    return answer;
}

BusMessage BusMessage::errorTo(const BusMessage& call, quint32 serial, const QByteArray& errorName)
{
    BusMessage answer = returnTo(call, serial);
    answer.m_type = Type::Error;
    answer.m_errorName = errorName;
    return answer;
}

BusMessage& BusMessage::addString(const QByteArray& text)
{
    // Body and signature must grow in step, since the reader finds arguments by the signature
    // alone.
    appendText(m_body, text);
    m_signature.append('s');
    return *this;
}

BusMessage& BusMessage::addBool(bool value)
{
    // A boolean takes four bytes on the wire, not one.
    appendNumber(m_body, value ? 1 : 0);
    m_signature.append('b');
    return *this;
}

QByteArray BusMessage::encoded() const
{
    // The fields are aligned from the message's start; the array's content begins at 16.
    QByteArray fields(16, '\0');
    const auto field = [&fields](char code, char type) {
        pad(fields, 8);
        fields.append(code);
        fields.append('\1');
        fields.append(type);
        fields.append('\0');
    };
    const auto textField = [&](char code, char type, const QByteArray& text) {
        // An empty text means the field is absent, so a return carries no path or member.
        if (text.isEmpty())
            return;
        field(code, type);
        appendText(fields, text);
    };
    // For a busCall the path field starts at 16, its length is at 20 and its 21 characters at 24;
    // with the zero byte it ends at 46, and the next field is padded to 48.
    textField(PathField, 'o', m_path);
    textField(InterfaceField, 's', m_interface);
    textField(MemberField, 's', m_member);
    textField(ErrorNameField, 's', m_errorName);
    if (m_replySerial != 0) {
        field(ReplySerialField, 'u');
        appendNumber(fields, m_replySerial);
    }
    textField(DestinationField, 's', m_destination);
    if (!m_signature.isEmpty()) {
        field(SignatureField, 'g');
        // Unlike other texts, a signature has a one-byte length and needs no alignment.
        fields.append(static_cast<char>(m_signature.size()));
        fields.append(m_signature);
        fields.append('\0');
    }
    // The mark 'l' declares little-endian and must agree with what appendNumber writes.
    QByteArray message("l", 1);
    message.append(static_cast<char>(m_type));
    message.append('\0');
    message.append('\1');
    appendNumber(message, static_cast<quint32>(m_body.size()));
    appendNumber(message, m_serial);
    // Neither the 16 placeholder bytes nor the padding added before the body counts towards this
    // length.
    appendNumber(message, static_cast<quint32>(fields.size() - 16));
    message.append(fields.mid(16));
    pad(message, 8);
    return message + m_body;
}

// Unless the result is Taken, both bytes and message are left as they were, so the caller can
// append more data and try again.
BusMessage::Reading BusMessage::take(QByteArray& bytes, BusMessage& message)
{
    if (bytes.size() < 16)
        return Reading::Incomplete;
    const char order = bytes.at(0);
    const auto type = static_cast<quint8>(bytes.at(1));
    if ((order != 'l' && order != 'B') || bytes.at(3) != '\1' || type < 1 || type > 4)
        return Reading::Broken;
    const bool bigEndian = order == 'B';
    const qint64 bodySize = numberAt(bytes, 4, bigEndian);
    const qint64 fieldsEnd = 16 + qint64(numberAt(bytes, 12, bigEndian));
    // The body begins at the next multiple of 8: fields ending at 125 put it at 128.
    const qint64 bodyStart = (fieldsEnd + 7) / 8 * 8;
    // Tested before the wait for more bytes; otherwise a huge announced length would keep the
    // caller collecting data.
    if (bodyStart + bodySize > maximumSize)
        return Reading::Broken;
    if (bytes.size() < bodyStart + bodySize)
        return Reading::Incomplete;
    BusMessage read;
    read.m_type = static_cast<Type>(type);
    read.m_serial = numberAt(bytes, 8, bigEndian);
    read.m_bigEndian = bigEndian;
    const bool whole = walkFields(bytes, static_cast<qsizetype>(fieldsEnd), bigEndian,
                                  [&read](char code, const QByteArray& text, quint32 number) {
                                      switch (code) {
                                      case PathField:
                                          read.m_path = text;
                                          break;
                                      case InterfaceField:
                                          read.m_interface = text;
                                          break;
                                      case MemberField:
                                          read.m_member = text;
                                          break;
                                      case ErrorNameField:
                                          read.m_errorName = text;
                                          break;
                                      case ReplySerialField:
                                          read.m_replySerial = number;
                                          break;
                                      case DestinationField:
                                          read.m_destination = text;
                                          break;
                                      case SignatureField:
                                          read.m_signature = text;
                                          break;
                                      default:
                                          break;
                                      }
                                  });
    // Zero is not a valid serial in D-Bus, and an answer could not refer to it.
    if (!whole || read.m_serial == 0)
        return Reading::Broken;
    read.m_body = bytes.mid(static_cast<qsizetype>(bodyStart), static_cast<qsizetype>(bodySize));
    // Bytes of a following message move to the front, ready for the next call.
    bytes.remove(0, static_cast<qsizetype>(bodyStart + bodySize));
    message = read;
    return Reading::Taken;
}

// Uses the byte order the message arrived in; a message built here keeps the little-endian
// default.
quint32 BusMessage::bodyNumber(qsizetype at) const
{
    return numberAt(m_body, at, m_bigEndian);
}

std::optional<QByteArray> BusMessage::firstString() const
{
    if (!m_signature.startsWith('s') || m_body.size() < 4)
        return std::nullopt;
    const qint64 length = bodyNumber(0);
    // The text and its zero byte must fit: length 2 needs a body of at least 4 + 2 + 1 = 7 bytes.
    if (4 + length + 1 > m_body.size())
        return std::nullopt;
    return m_body.mid(4, static_cast<qsizetype>(length));
}

// An empty result means there is no leading boolean, which callers must keep apart from a false
// one.
std::optional<bool> BusMessage::firstBool() const
{
    if (!m_signature.startsWith('b') || m_body.size() < 4)
        return std::nullopt;
    return bodyNumber(0) != 0;
}
