#pragma once

#include "sandbox/server/AppServer.h"

namespace vantelo::sandbox {

// Carries the phone's HTTP requests to the server without a socket, so that they run under the virtual clock.
class DirectHttp : public Http, private Owner {
public:
    explicit DirectHttp(AppServer& server) : server_(server) {}

    void send(const HttpRequest& request, Completion completion) override;

private:
    AppServer& server_;
};

}  // namespace vantelo::sandbox
