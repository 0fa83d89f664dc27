#include "sdk/SocketClient.h"

#include <utility>

#include "platform/core/Shared.h"
#include "platform/devices/Devices.h"
#include "platform/devices/Http.h"
#include "sdk/BusinessLib/Server/ServerFrame.h"
#include "sdk/Log.h"

namespace vantelo::sdk {
namespace {

SocketClient::Listener on_socket_response;

// "MPOS", class, cmd and the length: all that is read of a frame that is too large.
constexpr std::size_t kServerFrameHead = businesslib::kServerFrameOverhead - 1;

RunLoop& socketLoop() {
    return RunLoop::named("sdk.socket");
}

}  // namespace

SocketClient& SocketClient::server() {
    static Shared<SocketClient> instance([] { return new SocketClient; });
    return *instance;
}

SocketClient& SocketClient::tmsServer() {
    static Shared<SocketClient> instance([] { return new SocketClient; });
    return *instance;
}

void SocketClient::socket_client_set_response_listener(Listener listener) {
    on_socket_response = std::move(listener);
}

void SocketClient::socket_client_init(const QString& ip, std::uint16_t port) {
    if (ip == ip_ && port == port_) return;
    ip_ = ip;
    port_ = port;
    waiting_.clear();
    close_socket();
    // An exchange with the old address is nobody's concern now.
    received_.reset();
    patience_.cancel();
}

void SocketClient::socket_client_write(Bytes frame) {
    if (frame.empty()) return;
    if (ip_.isEmpty() || !devices().tcp) {
        qCDebug(sdkLog, "client socket creation failed");
        return;
    }
    waiting_.push_back(std::move(frame));
    write_to_server();
}

void SocketClient::write_to_server() {
    if (received_ || waiting_.empty()) return;
    if (!socket_) socket_ = devices().tcp->connect(ip_, port_, *this, socketLoop());
    received_.emplace();
    patience_ = socketLoop().after(*this, kReplyTimeout, [this] { onClosed(); });
    socket_->send(waiting_.front());
    wipe(waiting_.front());
    waiting_.pop_front();
}

// A reply ends where its length field says, however the stream cuts it, rather than at the first short read. Bytes
// that nobody asked for mean that the stream is out of step, and they must not pass for the next reply.
void SocketClient::onReceived(const Bytes& bytes) {
    if (!received_) return close_socket();
    append(*received_, bytes);
    const auto size = businesslib::serverFrameSize(*received_);
    if (size && *size > largestReply()) {
        qCDebug(sdkLog, "the server's frame is larger than network/largestReply");
        close_socket();
        // Only the head is passed on, so that the frame fails as one that was cut short.
        return endExchange(toBytes(ByteView(*received_).first(kServerFrameHead)));
    }
    if (!size || received_->size() < *size) return;
    if (received_->size() > *size || !businesslib::businesslib_recvfrom_server(*received_).ok()) close_socket();
    endExchange(toBytes(ByteView(*received_).first(*size)));
}

// Refused, broken, or given up after kReplyTimeout: the exchange fails with what had come of its reply, perhaps
// nothing, as a reply cut short would.
void SocketClient::onClosed() {
    if (!isConnected_) qCDebug(sdkLog, "connect to server failed");
    close_socket();
    if (received_) endExchange(std::move(*received_));
}

// Each exchange ends here once, with its reply or with what had come of it.
void SocketClient::endExchange(Bytes reply) {
    received_.reset();
    patience_.cancel();
    RunLoop::main().post(*this, [reply = std::move(reply)] {
        // A copy, since the listener may replace itself.
        if (const Listener listener = on_socket_response) listener(reply);
    });
    write_to_server();
}

void SocketClient::close_socket() {
    socket_.reset();
    isConnected_ = false;
}

}  // namespace vantelo::sdk
