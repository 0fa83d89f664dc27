#pragma once

#include <QByteArray>
#include <QUrl>
#include <functional>
#include <optional>

#include "platform/core/Clock.h"

namespace vantelo {

struct HttpRequest {
    QUrl url;
    // A form-encoded body makes the request a POST; without one it is a GET.
    std::optional<QByteArray> form;
    Duration timeout = 60s;
};

struct HttpResponse {
    int status = 200;
    QByteArray body;
};

class Http {
public:
    // Nothing when no whole response came in time.
    using Completion = std::function<void(const std::optional<HttpResponse>&)>;

    virtual ~Http() = default;
    // Sends the request at most once, and completes exactly once, later, on the main loop.
    virtual void send(const HttpRequest& request, Completion completion) = 0;
};

}  // namespace vantelo
