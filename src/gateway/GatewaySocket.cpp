#include "gateway/GatewaySocket.h"

GatewaySocket::GatewaySocket(const QString& name, int index, QObject* parent) : QObject(parent), m_index(index)
{
    setObjectName(name);
}

GatewaySocket::~GatewaySocket() = default;
