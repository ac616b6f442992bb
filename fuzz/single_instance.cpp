// What a later start sends to the running instance over its socket, and anything else a program of the same
// user may write there: the running instance reads one line of at most SingleInstanceMessage::maxBytes.

#include "FuzzText.h"

#include "app/SingleInstanceMessage.h"

#include <QStringDecoder>

namespace {

using FuzzText::check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView received(data, static_cast<qsizetype>(size));
    // As the socket hands the line over: up to and with the first line end, one byte more than a message
    // may hold at most.
    const qsizetype end = received.indexOf('\n');
    const QByteArrayView line =
        received.first(std::min(end < 0 ? received.size() : end + 1, SingleInstanceMessage::maxBytes + 1));
    const std::optional<SingleInstanceMessage::Message> message = SingleInstanceMessage::read(line);
    if (message) {
        check(line.endsWith('\n') && line.size() <= SingleInstanceMessage::maxBytes, "a line cut short was taken");
        if (message->kind == SingleInstanceMessage::Message::Kind::Activate)
            check(line == "activate\n", "another line taken for activate");
        else
            check(line.startsWith("number "), "another line taken for a number");
    }

    // Whatever a later start sends comes out as it was meant.
    const QString number = FuzzText::fromBytes(data, size);
    const QByteArray sent = SingleInstanceMessage::write(number);
    check(sent.endsWith('\n') && sent.count('\n') == 1, "a message of more than one line");
    if (sent.size() <= SingleInstanceMessage::maxBytes) {
        const std::optional<SingleInstanceMessage::Message> got = SingleInstanceMessage::read(sent);
        check(got && got->kind == SingleInstanceMessage::Message::Kind::Number, "a number not received");
        // Only what has no UTF-8 form, a lone surrogate, arrives otherwise: as Qt writes it in UTF-8.
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QString expected = utf8.decode(number.toUtf8());
        expected.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
        check(got->number == expected, "another number received", got->number);
    }
    const std::optional<SingleInstanceMessage::Message> activate =
        SingleInstanceMessage::read(SingleInstanceMessage::write(std::nullopt));
    check(activate && activate->kind == SingleInstanceMessage::Message::Kind::Activate, "activate not received");
    return 0;
}
