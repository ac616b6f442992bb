#pragma once

#include <QString>

// One row of the table sent: a standard message the gateway accepted, and its last delivery status.
// Every column but id is text; NULL reads as the empty text.
struct SentMessage
{
    qint64 id = 0;
    QString date;
    QString time;
    QString gateway;
    QString receiver;
    QString text;
    QString status;
    QString status_id;
    QString status_time;
};
