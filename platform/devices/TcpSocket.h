#pragma once

#include <QString>

#include "platform/core/Bytes.h"
#include "platform/core/RunLoop.h"

namespace vantelo {

// Called on the socket's run loop, never from inside the call that asked.
class TcpSocketDelegate : public virtual Owner {
public:
    virtual void onConnected() {}
    // The next bytes of the stream, cut anywhere.
    virtual void onReceived(const Bytes&) {}
    // The connection failed, broke or was closed by the peer. It is the last call.
    virtual void onClosed() {}
};

// Destroying the socket closes it without a further call.
class TcpSocket {
public:
    virtual ~TcpSocket() = default;
    // Sends all the bytes, in order, as soon as the connection is up.
    virtual void send(ByteView bytes) = 0;
};

class Tcp {
public:
    virtual ~Tcp() = default;
    virtual std::unique_ptr<TcpSocket> connect(const QString& host, std::uint16_t port, TcpSocketDelegate& delegate,
                                               RunLoop& loop) = 0;
};

}  // namespace vantelo
