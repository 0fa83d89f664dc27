#pragma once

#include <QByteArray>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace vantelo {

// A loopback server on a thread of its own that answers each request with a head and then a body poured from a loop,
// as fast as the connection takes it. It holds no more than one piece of the body, however large the body is.
class PouringServer {
public:
    struct Reply {
        QByteArray head;
        std::int64_t size = 0;
        // The size of each chunk of a chunked body, or 0 for a body sent as it is.
        std::int64_t chunk = 0;
    };

    PouringServer();
    ~PouringServer();

    std::uint16_t port() const { return port_; }
    // For the requests that come from now on.
    void answer(const Reply& reply);
    // How many bytes of bodies have gone out since the last answer().
    std::int64_t sent() const { return sent_; }

private:
    void serve();
    static bool hasWholeRequest(int peer);
    void pour(int peer, const Reply& reply);
    static bool write(int peer, QByteArrayView bytes);

    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::mutex mutex_;
    Reply reply_;
    std::atomic<std::int64_t> sent_ = 0;
    std::atomic<bool> isStopping_ = false;
    QByteArray piece_;
    std::thread thread_;
};

}  // namespace vantelo
