/*
 * Carries each request over the main run loop in two delayed hops, while a timeout races the
 * reply. Both hold the same Exchange, and whichever comes first completes the request.
 */
#include "sandbox/server/DirectHttp.h"

namespace vantelo::sandbox {
namespace {

// Spent once each way, so a reply arrives no sooner than 40 ms after send().
constexpr Duration kLatency = 20ms;

struct Exchange {
    Http::Completion completion;
    Timer timeout;

    void finish(const std::optional<HttpResponse>& response) {
        timeout.cancel();
        // Emptied before it is called, so a late reply or timeout finds nothing to call.
        if (completion) std::exchange(completion, nullptr)(response);
    }
};

}  // namespace

void DirectHttp::send(const HttpRequest& request, Completion completion) {
    RunLoop& loop = RunLoop::main();
    const auto exchange = std::make_shared<Exchange>(std::move(completion));
    exchange->timeout = loop.after(*this, request.timeout, [exchange] { exchange->finish(std::nullopt); });
    loop.after(*this, kLatency, [=, this] {
        server_.handle(request.url.path(), request.form.value_or(QByteArray()),
                       guarded(*this, [=, this](const auto& response) {
                           RunLoop::main().after(*this, kLatency, [=] { exchange->finish(response); });
                       }));
    });
}

}  // namespace vantelo::sandbox
