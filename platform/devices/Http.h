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

// The most bytes that a reply body may have, from the setting network/largestReply. A reply that would be larger is
// given up while it arrives, and fails as if the line had dropped.
std::size_t largestReply();

class Http {
public:
    // Nothing when no whole response came in time, or when it was larger than largestReply().
    using Completion = std::function<void(const std::optional<HttpResponse>&)>;

    virtual ~Http() = default;
    // Sends the request at most once, and completes exactly once, later, on the main loop.
    virtual void send(const HttpRequest& request, Completion completion) = 0;
};

}  // namespace vantelo
