#pragma once

// The kinds of requests the program sends to the gateway.
enum class GatewayRequestKind
{
    SendSingle,
    SendBulk,
    QueryCredit,
    QueryPrice,
    QueryStatus
};
