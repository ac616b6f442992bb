#pragma once

#include <QString>
#include <QUrl>

// A complete answer of the gateway, whatever its HTTP status: the handlers read the body alone.
struct GatewayPage
{
    QUrl url;
    int httpStatus = 0;
    QString content;
};
