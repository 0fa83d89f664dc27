#pragma once

#include "platform/devices/TcpSocket.h"

namespace vantelo {

// TCP connections through Qt Network.
class QtTcp : public Tcp {
public:
    std::unique_ptr<TcpSocket> connect(const QString& host, std::uint16_t port, TcpSocketDelegate& delegate,
                                       RunLoop& loop) override;
};

}  // namespace vantelo
