/*
 * Joins the phone's sockets to servers in the same process. Bytes the phone sends go to the
 * function that accept() returned, and the server answers through the line it was given. Either
 * way takes 10 ms, and the port alone picks the server.
 */
#include "sandbox/links/SandboxTcp.h"

namespace vantelo::sandbox {
namespace {

constexpr Duration kLatency = 10ms;

class Socket : public TcpSocket, private Owner {
public:
    Socket(TcpServer* server, TcpSocketDelegate& delegate, RunLoop& loop)
        : server_(server), delegate_(&delegate), loop_(loop) {
        if (!server) {
            close();
            return;
        }
        // Queued before accept(), so a server that greets at once is heard after the connection is
        // reported.
        tell(&TcpSocketDelegate::onConnected);
        peer_ = server->accept(
            {guarded(*this, [this](const Bytes& bytes) { receive(bytes); }), guarded(*this, [this] { close(); })});
    }

    void send(ByteView bytes) override {
        RunLoop::named("sandbox").after(*this, kLatency, [this, sent = toBytes(bytes)] {
            if (isOpen_ && server_) peer_(sent);
        });
    }

private:
    void receive(const Bytes& bytes) {
        tell([bytes](TcpSocketDelegate& phone) { phone.onReceived(bytes); });
    }

    void close() {
        // Has to come before isOpen_ is cleared, since tell() is mute afterwards. That also keeps
        // a second close from being reported.
        tell(&TcpSocketDelegate::onClosed);
        isOpen_ = false;
    }

    void tell(std::function<void(TcpSocketDelegate&)> message) {
        if (!isOpen_) return;
        loop_.after(*this, kLatency, [delegate = delegate_, message = std::move(message)] {
            if (delegate) message(*delegate.get());
        });
    }

    Weak<TcpServer> server_;
    Weak<TcpSocketDelegate> delegate_;
    RunLoop& loop_;
    std::function<void(const Bytes&)> peer_;
    bool isOpen_ = true;
};

}  // namespace

std::unique_ptr<TcpSocket> SandboxTcp::connect(const QString&, std::uint16_t port, TcpSocketDelegate& delegate,
                                               RunLoop& loop) {
    // An unknown port gives a null server, which the socket reports as closed without ever
    // connecting.
    return std::make_unique<Socket>(servers_[port].get(), delegate, loop);
}

}  // namespace vantelo::sandbox
