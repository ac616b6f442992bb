#pragma once

#include "testkit/AppFixture.h"
#include "testkit/FakeGateway.h"

class winMain;

// The fake gateway as a fixture's first base, so that it listens before the application takes its address.
struct WithFakeGateway
{
    FakeGateway m_gateway;
};

// The program against the fake gateway: the real main window, its sockets on loopback, a real database, an
// account key, a sender and every route switched on.
class GatewayFixture : public WithFakeGateway, public AppFixture
{
protected:
    GatewayFixture();

    void SetUp() override;

    [[nodiscard]] winMain& window();
    // Starts as the program does and waits until every price and the credit are shown.
    void start();
    // Whether the standard tab's route menu has a filled row for every route and the credit is shown.
    [[nodiscard]] bool menusComplete();
};
