#pragma once

#include "gateway/GatewayRequests.h"

#include <QString>

#include <optional>

// A composer's inputs at the moment its send button is pressed.
struct ComposerInput
{
    QString sender;
    // The receiver box's text (standard tab) or the receiver area's text (mass tab), as shown.
    QString receiverField;
    // The message area's text as shown (line feeds).
    QString message;
    // The route of this tab's own menu.
    QString route;
    // The tab's "send now" radio button.
    bool sendNow = true;
    QString date;
    QString time;
};

// Turns a composer's inputs into the request to send, or into the message that refuses it. A send is
// fixed here, at the click: what goes out is what a success logs.
struct SendPreparation
{
    std::optional<SmsSend> sms;
    // The message to show when the send is refused.
    QString refusal;

    // The standard tab: the receiver is the number of a "Name #number#" entry or the whole text, and
    // needs 8 characters; routes 10 and 11 with a send time check the date and time first.
    [[nodiscard]] static SendPreparation single(const ComposerInput& input);
    // The mass tab: nothing is refused. Routes 10 and 11 carry a time: the fields as they stand, or a
    // fixed past time that the gateway takes for "now".
    [[nodiscard]] static SendPreparation bulk(const ComposerInput& input);

    // The message for a date "DD.MM.YYYY" or time "HH:MM" out of range, or nothing. The fields are
    // compared as texts, as the masked fields give them.
    [[nodiscard]] static std::optional<QString> sendTimeRefusal(const QString& date, const QString& time);
    // The receiver area's list with every ",", blank and line end turned into ";"; nothing else changes.
    [[nodiscard]] static QString massReceivers(const QString& receiverArea);
};
