#pragma once

#include <QByteArray>
#include <memory>

#include "platform/devices/Http.h"

namespace vantelo {

// HTTP and HTTPS through libcurl, on the main loop: the event loop watches its sockets and a run loop timer keeps its
// time. Only the system's lookup of a host name has a thread, one that nobody waits for, so a lookup that never ends
// costs the request its time-out and nothing more. Certificates and host names are verified, and no redirect is
// followed.
class CurlHttp : public Http {
public:
    // The PEM certificates of the authorities to trust in place of the system's, if any are given: then they alone
    // are trusted.
    explicit CurlHttp(QByteArray authorities = {});
    ~CurlHttp() override;

    void send(const HttpRequest& request, Completion completion) override;

private:
    struct Engine;

    std::unique_ptr<Engine> engine_;
};

}  // namespace vantelo
