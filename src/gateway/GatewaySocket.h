#pragma once

#include <QObject>

// One connection to the gateway, owned by the main window: one per price route, one for the credit and
// one per composer tab for sending. The eight price sockets share a name and are told apart by Index.
class GatewaySocket : public QObject
{
    Q_OBJECT

public:
    // index: 1 to 8 for a price socket, 0 for the others.
    GatewaySocket(const QString& name, int index, QObject* parent);
    ~GatewaySocket() override;

    [[nodiscard]] int Index() const { return m_index; }

private:
    int m_index;
};
