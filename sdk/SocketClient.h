#pragma once

#include <deque>

#include "platform/devices/TcpSocket.h"

namespace vantelo::sdk {

// A connection to a payment server. It carries one exchange at a time, a frame out and a frame back, and is made
// when a frame is to go. Each exchange reaches the listener once, and its frame is never sent again. A frame whose
// length is beyond largestReply() fails as soon as its length has come.
class SocketClient : private TcpSocketDelegate {
public:
    // Called on the main loop with each reply; and with what had come of one, perhaps nothing, when the connection was
    // refused, broke or was given up.
    using Listener = std::function<void(const Bytes&)>;

    // After it the connection is given up, so that a lost reply does not hold back the frames behind it for ever.
    static constexpr Duration kReplyTimeout = 130s;

    static SocketClient& server();
    // The terminal management server.
    static SocketClient& tmsServer();
    // One for both.
    static void socket_client_set_response_listener(Listener listener);

    // A new address drops the connection and the frames that wait.
    void socket_client_init(const QString& ip, std::uint16_t port);
    void socket_client_antiinit() { socket_client_init({}, 0); }
    void socket_client_write(Bytes frame);

private:
    SocketClient() = default;

    void onConnected() override { isConnected_ = true; }
    void onReceived(const Bytes& bytes) override;
    void onClosed() override;
    void write_to_server();
    // Takes the reply by value: it may be what is held of the exchange, which ends here.
    void endExchange(Bytes reply);
    void close_socket();

    QString ip_;
    std::uint16_t port_ = 0;
    std::unique_ptr<TcpSocket> socket_;
    bool isConnected_ = false;

    std::deque<Bytes> waiting_;
    // Present while an exchange runs.
    std::optional<Bytes> received_;
    Timer patience_;
};

}  // namespace vantelo::sdk
