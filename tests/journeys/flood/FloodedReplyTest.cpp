#include <QCoreApplication>
#include <QJsonArray>

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "sandbox/server/AppServer.h"
#include "tests/support/PeakMemory.h"

namespace vantelo::sandbox {
namespace {

// The server stands for another machine but builds and sends in this process, where a walk measures the phone's
// memory: so it holds a flooded reply once, from building it to handing it over. A list of rows is written by the JSON
// writer, whose buffer runs longer than what it holds as it grows.
TEST(FloodedReply, IsHeldOnceFromBuildingToHandingOver) {
    Clock::useReal();
    // Rows of a kilobyte, so that thousands of them fill a reply as the texts do.
    const QJsonObject row{{"name", QString(1000, u'青')}, {"customerNo", "10001"}, {"fee", 12}};
    const struct {
        Flood flood;
        double mostCopies;
    } cases[] = {{{"x"}, 1.05}, {{"请 核对 金额"}, 1.05}, {{{}, 10'000}, 1.6}};
    for (const auto& [flood, mostCopies] : cases) {
        SCOPED_TRACE(flood.piece.isEmpty() ? "rows" : flood.piece.toStdString());
        AppServer server;
        server.flood = flood;
        server.overlayNext("Consult.action", {}, {{"list", QJsonArray{row, row}}});
        std::optional<HttpResponse> reply;
        const PeakMemory peak;
        server.handle("/mu/app/Consult.action", "requestData={}", [&](const auto& answer) { reply = answer; });
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (!reply && std::chrono::steady_clock::now() < deadline) QCoreApplication::processEvents();
        ASSERT_TRUE(reply) << "no reply in 60 s";
        const auto size = std::size_t(reply->body.size());
        EXPECT_GT(size, largestReply() / 2);
        // The sanitizer's allocator holds freed blocks back.
        EXPECT_TRUE(kKeepsFreedMemory || peak.growth() < size * mostCopies) << peak.growth() << " of " << size;
    }
}

}  // namespace
}  // namespace vantelo::sandbox
