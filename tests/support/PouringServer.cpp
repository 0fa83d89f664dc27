#include "tests/support/PouringServer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <QRegularExpression>

namespace vantelo {
namespace {

constexpr std::size_t kPiece = 1 << 20;
constexpr std::size_t kLargestRequest = 1 << 20;

// Lines that read as header fields, so that a body poured after a status line alone is a head that never ends.
QByteArray filler() {
    const QByteArray line = "X-Filler: " + QByteArray(52, 'x') + "\r\n";
    return line.repeated(kPiece / line.size()).leftJustified(kPiece, 'x');
}

}  // namespace

PouringServer::PouringServer() : piece_(filler()) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    socklen_t length = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener_, 4) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

PouringServer::~PouringServer() {
    isStopping_ = true;
    // Wakes the accept() that the thread waits in.
    shutdown(listener_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    close(listener_);
}

void PouringServer::answer(const Reply& reply) {
    const std::lock_guard lock(mutex_);
    reply_ = reply;
    sent_ = 0;
}

void PouringServer::serve() {
    while (!isStopping_) {
        const int peer = accept(listener_, nullptr, nullptr);
        if (peer < 0) continue;
        // A client that neither sends nor reads, nor closes, holds the thread no longer than this: the server's end
        // waits for the thread, and a test must end even where the client it serves is stuck.
        const timeval patience{.tv_sec = 30, .tv_usec = 0};
        setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        setsockopt(peer, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
        if (hasWholeRequest(peer)) {
            Reply reply;
            {
                const std::lock_guard lock(mutex_);
                reply = reply_;
            }
            pour(peer, reply);
        }
        close(peer);
    }
}

// Reads the head of a request and as much of a body as the head announces.
bool PouringServer::hasWholeRequest(int peer) {
    static const QRegularExpression lengthField("(?i)\r\ncontent-length: *(\\d+)");
    QByteArray request;
    char buffer[4096];
    qsizetype end = -1;
    qint64 length = 0;
    while (request.size() < qsizetype(kLargestRequest)) {
        const ssize_t count = recv(peer, buffer, sizeof buffer, 0);
        if (count <= 0) return false;
        request.append(buffer, count);
        if (end < 0 && (end = request.indexOf("\r\n\r\n")) >= 0) {
            end += 4;
            length = lengthField.match(request.left(end)).captured(1).toLongLong();
        }
        if (end >= 0 && request.size() >= end + length) return true;
    }
    return false;
}

void PouringServer::pour(int peer, const Reply& reply) {
    if (!write(peer, reply.head)) return;
    const std::int64_t chunk = reply.chunk > 0 ? reply.chunk : reply.size;
    for (std::int64_t left = reply.size; left > 0;) {
        const std::int64_t size = std::min(chunk, left);
        if (reply.chunk > 0 && !write(peer, QByteArray::number(size, 16) + "\r\n")) return;
        for (std::int64_t rest = size; rest > 0;) {
            if (isStopping_) return;
            const qsizetype count = std::min<std::int64_t>(rest, piece_.size());
            if (!write(peer, QByteArrayView(piece_).first(count))) return;
            sent_ += count;
            rest -= count;
        }
        if (reply.chunk > 0 && !write(peer, "\r\n")) return;
        left -= size;
    }
    if (reply.chunk > 0) write(peer, "0\r\n\r\n");
}

bool PouringServer::write(int peer, QByteArrayView bytes) {
    while (!bytes.isEmpty()) {
        // The client may give up at any time: that is no signal, only the end of the pouring.
        const ssize_t count = send(peer, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (count <= 0) return false;
        bytes = bytes.sliced(count);
    }
    return true;
}

}  // namespace vantelo
