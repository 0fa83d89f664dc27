#pragma once

#include <memory>

#include "sandbox/server/AppServer.h"

class QHttpServer;

namespace vantelo::sandbox {

// Serves the app server over real HTTP on a free port of this machine.
class LoopbackServer {
public:
    explicit LoopbackServer(AppServer& server);
    ~LoopbackServer();

    QString address() const { return address_; }

private:
    std::unique_ptr<QHttpServer> http_;
    QString address_;
};

}  // namespace vantelo::sandbox
