#include <QCoreApplication>

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "sandbox/server/AppServer.h"
#include "sandbox/wire/ElsewhereWork.h"
#include "tests/support/LoopPace.h"

namespace vantelo::sandbox {
namespace {

using namespace std::chrono_literals;

void spin(ThreadClock::duration length) {
    for (const auto start = ThreadClock::now(); ThreadClock::now() - start < length;) {
    }
}

// The server stands for another machine: in a turn in which it builds flooded replies for far longer than the
// window may be still, only the phone's own work of that turn counts, and in full.
TEST(ServerPace, TheServersWorkIsNotThePhonesWhereThePhonesOwnIs) {
    // The server's answers leave on its own loop's next turns.
    Clock::useReal();
    AppServer server;
    server.flood = Flood{"x"};
    int answers = 0, asked = 0;
    ThreadClock::duration serverTime{};
    const LoopPace pace;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            const auto before = ElsewhereWork::spent();
            for (; ElsewhereWork::spent() - before < 300ms; ++asked)
                server.handle("/mu/app/Consult.action", "requestData={}",
                              [&](const auto& reply) { answers += reply && reply->body.size() > (4 << 20); });
            serverTime = ElsewhereWork::spent() - before;
            spin(60ms);
        },
        Qt::QueuedConnection);
    // A server that stops answering fails the test rather than holding it.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while ((answers < asked || asked == 0) && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents();
    ASSERT_TRUE(asked > 0 && answers == asked) << answers << " of " << asked << " flooded replies in 60 s";

    EXPECT_GE(serverTime, 300ms);
    EXPECT_GE(pace.longestStill(), 60ms);
    // The sanitizers slow the phone's little else in that turn too.
    EXPECT_TRUE(kIsSanitized || pace.longestStill() < 60ms + kLongestStill / 2)
        << pace.longestStill() / 1ms << " ms, beside " << serverTime / 1ms << " ms of the server's";
}

}  // namespace
}  // namespace vantelo::sandbox
