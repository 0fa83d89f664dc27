#pragma once

#include "platform/devices/TcpSocket.h"

namespace vantelo::sandbox {

// The far end of a TCP connection, as a server holds it. Once the connection has ended, neither does anything.
struct TcpLine {
    std::function<void(const Bytes&)> send;
    Work close;
};

class TcpServer : public virtual Owner {
public:
    // Gives what hears the connection's bytes. It is destroyed when the connection ends.
    virtual std::function<void(const Bytes&)> accept(TcpLine line) = 0;
};

// The phone's TCP connections, on the platform's clock. A connection to a port on which nobody listens is refused.
class SandboxTcp : public Tcp {
public:
    std::unique_ptr<TcpSocket> connect(const QString& host, std::uint16_t port, TcpSocketDelegate& delegate,
                                       RunLoop& loop) override;

    void listen(std::uint16_t port, TcpServer* server) { servers_[port] = server; }

private:
    std::map<std::uint16_t, Weak<TcpServer>> servers_;
};

}  // namespace vantelo::sandbox
