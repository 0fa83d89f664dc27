#pragma once

#include "sandbox/links/SandboxTcp.h"

class QTcpServer;

namespace vantelo::sandbox {

// Serves a sandbox server over real TCP on a free loopback port, which needs the real clock.
class LoopbackTcp {
public:
    explicit LoopbackTcp(TcpServer& server);
    ~LoopbackTcp();

    std::uint16_t port() const;

private:
    std::unique_ptr<QTcpServer> listener_;
};

}  // namespace vantelo::sandbox
