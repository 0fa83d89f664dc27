/*
 * Runs the real HTTP client and TCP socket against servers on the loopback, and checks what they
 * send, what they accept and when they give up. The getaddrinfo defined here stands before the
 * system's and makes chosen host names stall, fail or answer late. RawServer replies to each whole
 * request with scripted bytes or a flood, and records the request, so that cases can count what
 * was sent. The fixtures send, drive the loop until the completion or the closing comes, and then
 * run a little longer to catch a second one. The lookup counters are shared by the whole process
 * and never reset, so cases compare them with an earlier reading.
 */
#include <gmock/gmock.h>

#include <dlfcn.h>
#include <netdb.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <thread>

#include "platform/core/QtBytes.h"
#include "platform/devices/qt/CurlHttp.h"
#include "platform/devices/qt/QtTcp.h"
#include "sandbox/wire/ThreadClock.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/PouringServer.h"

namespace vantelo {
namespace {

// The system's lookup, as these tests see it: one name whose name server never answers, one that does not exist,
// and every other name of the test domain on the loopback, one of them found only after a while.
constexpr std::string_view kStalledHost = "stalls.invalid";
constexpr std::string_view kMissingHost = "missing.test";
constexpr std::string_view kSlowHost = "slow.test";
constexpr auto kSlowLookup = 300ms;
// Atomic, because a lookup that never returns runs on another thread than the test that reads the
// count.
std::atomic<int> stalledLookups = 0;
std::atomic<int> slowLookupsEnded = 0;

}  // namespace
}  // namespace vantelo

// Defined in the program itself with C linkage, this is what the dynamic linker finds first for
// the name, ahead of the C library's function.
extern "C" int getaddrinfo(const char* name, const char* service, const addrinfo* hints, addrinfo** found) {
    using Lookup = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    // RTLD_NEXT finds the definition after this one. A plain call by name would come back here
    // without end.
    static const auto system = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
    // The name may be null when only a service is asked for, and a string_view must not be made
    // from null.
    const std::string_view host = name ? name : "";
    if (host == vantelo::kStalledHost) {
        // Counted before the stall, so that a test can wait until a lookup is under way.
        ++vantelo::stalledLookups;
        // pause() returns after a handled signal, hence the loop.
        for (;;) pause();
    }
    // Must come before the check of the suffix, which this name passes too and which would lead it
    // to the loopback.
    if (host == vantelo::kMissingHost) return EAI_NONAME;
    if (!host.ends_with(".test")) return system(name, service, hints, found);
    if (host == vantelo::kSlowHost) std::this_thread::sleep_for(vantelo::kSlowLookup);
    // A numeric address needs no name server, so the test domain works on a machine without a
    // network.
    const int result = system("127.0.0.1", service, hints, found);
    // Counted after the wait, so that a test knows when the late answer has been found.
    if (host == vantelo::kSlowHost) ++vantelo::slowLookupsEnded;
    return result;
}

namespace vantelo {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

constexpr Duration kPatience = 60s;
// Long enough for a second request or a second completion to show.
constexpr Duration kAfterwards = 100ms;
const QByteArray kGoodReply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";

// A loopback server that reads whole requests and answers each with the given bytes.
template <class Listener>
struct RawServer : Listener {
    // The system picks a free port, which url() reads back. With QSslServer a connection is
    // announced only after its handshake, so a client that refuses the certificate leaves no
    // request here.
    RawServer() {
        EXPECT_TRUE(this->listen(QHostAddress::LocalHost));
        QObject::connect(this, &QTcpServer::pendingConnectionAvailable, [this] {
            QTcpSocket* peer = this->nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::readyRead, [this, peer] { serve(*peer); });
        });
    }

    void serve(QTcpSocket& peer) {
        // Only peeked at: a request may come in several parts, and each readyRead must see it from
        // its start.
        const QByteArray request = peer.peek(peer.bytesAvailable());
        const auto head = QRegularExpression("(?is)content-length: (\\d+).*?\r\n\r\n").match(request);
        // Waits until the head and the announced body are both there. "Content-Length: 2" and its
        // blank line are 21 bytes, so the request is whole at 23. One without a Content-Length is
        // never answered.
        if (!head.hasMatch() || request.size() < head.capturedEnd() + head.captured(1).toInt()) return;
        // Takes the request out of the socket, so that the next one on a kept connection starts
        // afresh.
        requests.push_back(peer.readAll().toStdString());
        peer.write(reply);
        if (flood) return pour(peer);
        // What is still waiting to be written goes out before the connection closes.
        if (closes) peer.disconnectFromHost();
    }

    // Writes the next piece of a flood once the last has gone out, after the flood's pause.
    void pour(QTcpSocket& peer) {
        // The reply's head, already queued by serve(), gives the first signal and so starts the
        // flood. An empty reply would start none.
        QObject::connect(&peer, &QTcpSocket::bytesWritten, [this, &peer] {
            if (peer.bytesToWrite() > 0 || !flood) return;
            if (flood->sent >= flood->size) return peer.disconnectFromHost();
            flood->next = RunLoop::main().after(flood->owner, flood->pause, [this, &peer] {
                // During the pause the case may have ended the flood, or the client may have hung
                // up.
                if (!flood || peer.state() != QTcpSocket::ConnectedState) return;
                const QByteArray piece(kFloodPiece, 'x');
                // A chunk's size is written in hexadecimal: 10000 is 65536, the piece's length.
                // With its framing each chunk adds 65545 bytes to the count.
                flood->sent += peer.write(flood->isChunked ? "10000\r\n" + piece + "\r\n" : piece);
            });
        });
    }

    QUrl url(const QString& scheme = "http", const QString& host = "127.0.0.1") const {
        return QString("%1://%2:%3/pay?a=1").arg(scheme, host).arg(this->serverPort());
    }

    // A body that comes in pieces after the reply's head, without end unless it has a size.
    struct Flood {
        Duration pause{};
        // Each piece a chunk of its own.
        bool isChunked = false;
        qint64 size = std::numeric_limits<qint64>::max();
        qint64 sent = 0;
        Owner owner;
        Timer next;
    };
    // Tied to the chunk size that pour() writes out as text: change both together.
    static constexpr qint64 kFloodPiece = 64 * 1024;

    QByteArray reply = kGoodReply;
    bool closes = true;
    std::optional<Flood> flood;
    std::vector<std::string> requests;
};

struct RealHttp : testing::Test {
    RealHttp() { Clock::useReal(); }

    // The status and the body, or "failed".
    std::string send(const HttpRequest& request) { return send(http, request); }
    // Static and given its client, so that a case can send through one that trusts a certificate
    // of its own.
    static std::string send(Http& client, const HttpRequest& request) {
        std::vector<std::string> results;
        client.send(request, [&](const std::optional<HttpResponse>& response) {
            results.push_back(response ? std::to_string(response->status) + ' ' + response->body.toStdString()
                                       : "failed");
        });
        // The completion must not come from within send() itself.
        EXPECT_TRUE(results.empty());
        driveUntil([&] { return !results.empty(); }, kPatience);
        runFor(kAfterwards);
        return results.size() == 1 ? results[0] : "not completed exactly once";
    }

    RawServer<QTcpServer> server;
    CurlHttp http;
};

TEST_F(RealHttp, PostsAFormAndGets) {
    // 300,009 bytes, which reach the server in many parts. The escape at the end must arrive as it
    // is, since the form is already encoded.
    const QByteArray form = "photo=" + QByteArray(300'000, 'x') + "%2B";
    EXPECT_EQ(send({server.url(), form}), "200 ok");
    EXPECT_EQ(send({server.url()}), "200 ok");

    ASSERT_EQ(server.requests.size(), 2u);
    EXPECT_TRUE(server.requests[0].starts_with("POST /pay?a=1 "));
    EXPECT_TRUE(server.requests[0].ends_with("\r\n\r\n" + form.toStdString()));
    // Only the start is searched, so that a failure does not print the whole photo.
    EXPECT_THAT(server.requests[0].substr(0, 500), HasSubstr("application/x-www-form-urlencoded"));
    EXPECT_THAT(server.requests[1], StartsWith("GET /pay?a=1 "));
    for (const std::string& request : server.requests) {
        // An Expect header would have the client wait for an interim reply, which RawServer does
        // not send.
        EXPECT_THAT(request,
                    AllOf(HasSubstr("HTTP/1.1\r\n"), HasSubstr("Connection: close"), Not(HasSubstr("Expect"))));
    }
    // RawServer answers only a request that states its length, so a GET has to state one as well.
    EXPECT_THAT(server.requests[1], HasSubstr("Content-Length: 0\r\n"));
}

TEST_F(RealHttp, SendsOnceAndTakesOnlyAWholeReply) {
    // Any status with a whole body is a reply, and a redirect is handed back instead of followed.
    // A body without a length is whole when the connection ends, but one shorter than announced,
    // or chunked without its last empty chunk, is a failure even under a status of 200.
    const std::pair<QByteArray, std::string> cases[] = {
        {"HTTP/1.1 500 Oops\r\nConnection: close\r\nContent-Length: 3\r\n\r\nbad", "500 bad"},
        {"HTTP/1.1 307 Again\r\nConnection: close\r\nLocation: /other\r\nContent-Length: 0\r\n\r\n", "307 "},
        {"HTTP/1.1 302 Found\r\nConnection: close\r\nLocation: /other\r\nContent-Length: 0\r\n\r\n", "302 "},
        {"HTTP/1.0 200 OK\r\nConnection: close\r\n\r\nto the end", "200 to the end"},
        {"", "failed"},
        {"HTTP/1.1 200 OK\r\nContent-Le", "failed"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\ncut", "failed"},
        {"HTTP/1.1 500 Oops\r\nContent-Length: 9\r\n\r\ncut", "failed"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\ncut\r\n", "failed"},
        {"not HTTP at all\r\n\r\n", "failed"},
    };
    for (const auto& [reply, result] : cases) {
        SCOPED_TRACE(reply.toStdString());
        server.reply = reply;
        server.requests.clear();
        EXPECT_EQ(send({server.url(), "amount=1"}), result);
        // One request, whatever the outcome: neither a failure nor a redirect may send the amount
        // a second time.
        EXPECT_EQ(server.requests.size(), 1u);
    }
}

struct FloodShape {
    const char* name;
    PouringServer::Reply reply;

    // Lets a failure name the shape instead of dumping the bytes of the struct.
    friend void PrintTo(const FloodShape& shape, std::ostream* out) { *out << shape.name; }
};

// 1073741824, the same number as the Content-Length of the announced shape.
constexpr std::int64_t kGiB = 1 << 30;
const QByteArray kChunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

// The shapes differ in what the client can know beforehand. A length or a single chunk tells the
// size at once, small chunks and a closing connection tell it only as the bytes come, and the last
// shape never ends its head, so that the bound has to hold for headers too.
const FloodShape kFloodShapes[] = {
    {"EndedByClosing", {"HTTP/1.0 200 OK\r\n\r\n", kGiB}},
    {"InChunksOf64KiB", {kChunkedHead, kGiB, 64 << 10}},
    {"InChunksOf1MiB", {kChunkedHead, kGiB, 1 << 20}},
    {"InOneChunk", {kChunkedHead, kGiB, kGiB}},
    {"Announced", {"HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n", kGiB}},
    {"AsAHeadWithoutEnd", {"HTTP/1.1 200 OK\r\n", kGiB}},
};

struct Flood : RealHttp, testing::WithParamInterface<FloodShape> {
    PouringServer pouring;
};

// Poured as fast as loopback allows, a reply larger than the bound fails while it comes, whatever its shape, and
// memory stays flat.
TEST_P(Flood, IsGivenUpAtTheBound) {
    const std::size_t bound = largestReply();
    // The limits below are reckoned from 8 MiB, so the case stops if the bound is another.
    ASSERT_EQ(bound, 8u << 20);
    const QUrl url = QString("http://127.0.0.1:%1/pay").arg(pouring.port());
    // A plain exchange before the measuring starts keeps the client's first-time set-up out of the
    // growth.
    EXPECT_EQ(send({server.url()}), "200 ok");
    const PeakMemory peak;
    for (const HttpRequest& request :
         {HttpRequest{url, "amount=1"}, HttpRequest{url}, HttpRequest{url, "a=1"}, HttpRequest{url, {}, 10s}}) {
        pouring.answer(GetParam().reply);
        EXPECT_EQ(send(request), "failed");
        // 64 MiB, eight times the bound: room for what the sockets buffer, yet far from the whole
        // GiB.
        EXPECT_LT(pouring.sent(), kGiB / 16);
    }
    const std::size_t growth = peak.growth();
    RecordProperty("peakGrowth", std::to_string(growth));
    if (!kKeepsFreedMemory) {
        // 40 MiB for all four requests together, so a client that kept each failed reply's buffers
        // would soon exceed it.
        EXPECT_LE(growth, 3 * bound + (16 << 20));
    }
    // Giving up must leave the client fit for the next request.
    EXPECT_EQ(send({server.url()}), "200 ok");
}

// The shape's name becomes the end of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(RealHttp, Flood, testing::ValuesIn(kFloodShapes),
                         [](const auto& shape) { return std::string(shape.param.name); });

// However slowly a body grows beyond the bound, it fails all the same.
TEST_F(RealHttp, GivesUpASlowReplyLargerThanTheBound) {
    const std::size_t bound = largestReply();
    struct Case {
        const char* what;
        QByteArray head;
        Duration pause;
    };
    const qint64 more = qint64(bound);
    const Case cases[] = {
        {"in chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", 1ms},
        {"to the end of the connection", "HTTP/1.0 200 OK\r\n\r\n", 2ms},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        for (const HttpRequest& request : {HttpRequest{server.url(), "amount=1"}, HttpRequest{server.url()}}) {
            server.reply = each.head;
            // A new flood for each request, so that the count of sent bytes starts at 0.
            server.flood.emplace();
            // The bound is 128 pieces of 64 KiB, so at 1 ms apiece it takes at least 128 ms to
            // reach.
            server.flood->pause = each.pause;
            server.flood->isChunked = each.head.contains("chunked");
            const PeakMemory peak;
            EXPECT_EQ(send(request), "failed");
            // Together these say that the request failed because of the bound: not before 8 MiB
            // were written, and well before 32 MiB.
            EXPECT_GE(server.flood->sent, more);
            EXPECT_LT(server.flood->sent, 4 * more);
            if (!kKeepsFreedMemory) {
                EXPECT_LT(peak.growth(), 6 * bound) << peak.growth();
            }

            // While a flood is set, serve() pours after any reply, so it has to go before the good
            // one is asked for.
            server.flood.reset();
            server.reply = kGoodReply;
            EXPECT_EQ(send(request), "200 ok");
        }
    }
}

TEST_F(RealHttp, DoesNotResendWhenAKeptConnectionCloses) {
    for (const HttpRequest& request : {HttpRequest{server.url(), "amount=1"}, HttpRequest{server.url()}}) {
        server.requests.clear();
        server.reply = kGoodReply;
        // The first exchange leaves its connection open for reuse. The second request is then read
        // and its connection closed without a byte of reply, which is where an HTTP library may
        // try again by itself.
        server.closes = false;
        EXPECT_EQ(send(request), "200 ok");

        server.reply.clear();
        server.closes = true;
        EXPECT_EQ(send(request), "failed");
        // One for each send(): a third would be a request sent again.
        EXPECT_EQ(server.requests.size(), 2u);
    }
}

TEST_F(RealHttp, FailsOnASilentServerADeadOneAndNoAddress) {
    // Taken while the server listens, since a closed server no longer has a port to tell.
    const QUrl url = server.url();
    server.reply.clear();
    server.closes = false;
    const Duration start = Clock::elapsed();
    EXPECT_EQ(send({url, "amount=1", 300ms}), "failed");
    EXPECT_GE(Clock::elapsed() - start, 300ms);

    server.close();
    // The time-out is twice as long as send() waits, so "failed" can only mean that the error
    // itself was noticed.
    EXPECT_EQ(send({url, "amount=1", 2 * kPatience}), "failed");
    EXPECT_EQ(send({QUrl(), "amount=1", 2 * kPatience}), "failed");
    EXPECT_EQ(send({server.url("http", QString::fromLatin1(kMissingHost)), "amount=1", 2 * kPatience}), "failed");
}

// The longest that the main loop stood still while this lives, in the thread's own time, which a busy machine does not
// lengthen.
class Heartbeat : public Owner {
public:
    // Counts the time since the last beat too, so that a standstill not yet over is seen.
    ThreadClock::duration longestPause() const { return std::max(longest_, ThreadClock::now() - last_); }

private:
    ThreadClock::time_point last_ = ThreadClock::now();
    ThreadClock::duration longest_{};
    // Declared last, because its callback uses the two members above.
    Timer beat_ = RunLoop::main().every(*this, 5ms, [this] {
        longest_ = std::max(longest_, ThreadClock::now() - last_);
        last_ = ThreadClock::now();
    });
};

constexpr auto kLongestPause = 100ms;

struct StalledLookup : RealHttp {
    // Sends each request to the host whose lookup never ends, and waits for every completion.
    std::vector<std::string> send(Http& client, Duration timeout, int count = 1) {
        // This send() hides those of RealHttp, which cases therefore call by their full name.
        std::vector<std::string> results;
        for (int each = 0; each < count; ++each) {
            client.send({stalledUrl, "amount=1", timeout}, [&](const std::optional<HttpResponse>& response) {
                results.push_back(response ? "answered" : "failed");
                // Each completion overwrites the times, so they end up as the last one's, counted
                // from the making of the fixture.
                took = ThreadClock::now() - sent;
                tookInWall = std::chrono::steady_clock::now() - sentInWall;
            });
        }
        driveUntil([&] { return int(results.size()) >= count; }, kPatience);
        runFor(kAfterwards);
        return results;
    }

    const QUrl stalledUrl = server.url("http", QString::fromLatin1(kStalledHost));
    const Heartbeat heartbeat;
    // A busy machine may only lengthen the wall's time, and does not lengthen the thread's own: so the least is
    // judged on the one and the most on the other.
    const ThreadClock::time_point sent = ThreadClock::now();
    const std::chrono::steady_clock::time_point sentInWall = std::chrono::steady_clock::now();
    ThreadClock::duration took{};
    std::chrono::steady_clock::duration tookInWall{};
};

// The time-out of each request covers the lookup, and the window goes on answering meanwhile, whatever the time-out.
TEST_F(StalledLookup, CostsARequestItsOwnTimeOutAndNothingMore) {
    const int before = stalledLookups;
    EXPECT_EQ(send(http, 1s), std::vector<std::string>{"failed"});
    RecordProperty("tookMs", std::to_string(took / 1ms));
    EXPECT_GE(tookInWall, 1s);
    EXPECT_LE(took, 1500ms);
    EXPECT_EQ(stalledLookups, before + 1);
    EXPECT_LE(heartbeat.longestPause(), kLongestPause);

    // The host's lookup is not held against it, and other hosts are not held up behind it.
    server.requests.clear();
    // The stalled lookup still hangs at this point, as it never ends, and another host is answered
    // all the same.
    EXPECT_EQ(RealHttp::send({server.url("http", "pay.test"), "amount=1"}), "200 ok");
    EXPECT_EQ(server.requests.size(), 1u);
    RecordProperty("longestPauseMs", std::to_string(heartbeat.longestPause() / 1ms));
    EXPECT_LE(heartbeat.longestPause(), kLongestPause);
}

// However many requests wait for one host, its lookup has one thread; a request after them all looks up afresh.
TEST_F(StalledLookup, IsSharedByTheRequestsThatWaitForIt) {
    const int before = stalledLookups;
    // The requests run side by side: one after another, time-outs of 1 s could not all be over
    // within 1.5 s.
    EXPECT_EQ(send(http, 1s, 1000), std::vector<std::string>(1000, "failed"));
    EXPECT_LE(took, 1500ms);
    EXPECT_EQ(stalledLookups, before + 1);
    EXPECT_LE(heartbeat.longestPause(), kLongestPause);

    // The first lookup is still stuck, so joining it would leave the count at one more than
    // before. Two more shows a new attempt.
    EXPECT_EQ(send(http, 300ms), std::vector<std::string>{"failed"});
    EXPECT_EQ(stalledLookups, before + 2);
}

TEST_F(StalledLookup, DoesNotHoldUpTheEndOfTheClient) {
    const int before = stalledLookups;
    auto client = std::make_unique<CurlHttp>();
    bool isCompleted = false;
    client->send({stalledUrl, "amount=1", kPatience}, [&](const auto&) { isCompleted = true; });
    // The client must end while its lookup is under way, not before it has begun.
    ASSERT_TRUE(driveUntil([&] { return stalledLookups > before; }, kPatience));
    const ThreadClock::time_point ending = ThreadClock::now();
    client.reset();
    EXPECT_LE(ThreadClock::now() - ending, kLongestPause);
    runFor(kAfterwards);
    EXPECT_FALSE(isCompleted);
    EXPECT_LE(heartbeat.longestPause(), kLongestPause);
}

// An answer that comes after its request gave up, or after its client ended, is dropped.
TEST_F(StalledLookup, DropsAnAnswerThatComesTooLate) {
    const QUrl url = server.url("http", QString::fromLatin1(kSlowHost));
    const int before = slowLookupsEnded;
    // Gives up after 100 ms, while the answer takes 300 ms.
    EXPECT_EQ(RealHttp::send({url, "amount=1", kSlowLookup / 3}), "failed");
    auto client = std::make_unique<CurlHttp>();
    client->send({url, "amount=1"}, [](const auto&) { ADD_FAILURE() << "completed"; });
    runFor(kSlowLookup / 3);
    client.reset();
    // Both lookups have to finish first, or the check below would pass merely because no answer
    // had come yet.
    EXPECT_TRUE(driveUntil([&] { return slowLookupsEnded == before + 2; }, kPatience));
    runFor(kAfterwards);
    EXPECT_TRUE(server.requests.empty());

    // The same host, given time enough, is still reached after the two dropped answers.
    EXPECT_EQ(RealHttp::send({url, "amount=1"}), "200 ok");
    EXPECT_LE(heartbeat.longestPause(), kLongestPause);
}

// Run again as a process of its own, the case ends while its request's lookup stalls, and so does the process.
TEST_F(StalledLookup, DoesNotHoldUpTheEndOfTheProcess) {
    const char* const kAsProcess = "VANTELO_TEST_ENDS_WHILE_LOOKING_UP";
    // Taken only in the child process. Returning here destroys the client and ends the process
    // with the lookup's thread still stuck.
    if (qEnvironmentVariableIsSet(kAsProcess)) {
        const int before = stalledLookups;
        http.send({stalledUrl, "amount=1", kPatience}, [](const auto&) { ADD_FAILURE() << "completed"; });
        EXPECT_TRUE(driveUntil([&] { return stalledLookups > before; }, kPatience));
        return;
    }
    const testing::TestInfo& info = *testing::UnitTest::GetInstance()->current_test_info();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kAsProcess, "1");
    process.setProcessEnvironment(environment);
    // The filter names this very case, so the child runs nothing else.
    process.start(QCoreApplication::applicationFilePath(),
                  {QString("--gtest_filter=%1.%2").arg(info.test_suite_name(), info.name())});
    const bool hasEnded = process.waitForFinished(int(kPatience / 1ms));
    if (!hasEnded) process.kill();
    EXPECT_TRUE(hasEnded);
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    // A code of 0 also means that the expectations within the child held.
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString();
}

// A server that speaks TLS with a certificate of its own, for the names given.
struct SecureServer : RawServer<QSslServer> {
    explicit SecureServer(const QString& names) {
        QProcess openssl;
        // Without -out the certificate follows the key on the standard output, and -nodes leaves
        // the key unencrypted, so no passphrase is asked for.
        openssl.startCommand(
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout - -subj /CN=test "
            "-addext subjectAltName=" +
            names);
        EXPECT_TRUE(openssl.waitForFinished());
        const QByteArray pem = openssl.readAllStandardOutput();
        QSslConfiguration identity = QSslConfiguration::defaultConfiguration();
        // The text holds both key and certificate, and each of the two parsers picks out its own
        // block.
        identity.setLocalCertificate(QSslCertificate(pem));
        identity.setPrivateKey(QSslKey(pem, QSsl::Ec));
        identity.setPeerVerifyMode(QSslSocket::VerifyNone);
        setSslConfiguration(identity);
        setHandshakeTimeout(kPatience / 1ms);
    }

    QByteArray certificate() const { return sslConfiguration().localCertificate().toPem(); }
};

TEST_F(RealHttp, RefusesACertificateUntilItIsTrustedAndOnlyForItsHost) {
    SecureServer secure("IP:127.0.0.1");
    EXPECT_EQ(send({secure.url("https"), "amount=1"}), "failed");
    // The certificate is judged before anything is sent, so the amount never leaves the client.
    EXPECT_TRUE(secure.requests.empty());

    CurlHttp trusting(secure.certificate());
    EXPECT_EQ(send(trusting, {secure.url("https"), "amount=1"}), "200 ok");
    secure.reply.clear();
    EXPECT_EQ(send(trusting, {secure.url("https"), "amount=1"}), "failed");
    // One answered and one cut off without a reply: over TLS too, the failed one is not sent
    // again.
    EXPECT_EQ(secure.requests.size(), 2u);

    SecureServer elsewhere("DNS:pay.example.com,IP:127.0.0.2");
    CurlHttp trustingElsewhere(elsewhere.certificate());
    EXPECT_EQ(send(trustingElsewhere, {elsewhere.url("https"), "amount=1"}), "failed");
    EXPECT_TRUE(elsewhere.requests.empty());
}

// A host looked up before the request still has its own name checked, though the request goes to an address.
TEST_F(RealHttp, ChecksTheNameOfALookedUpHost) {
    SecureServer named("DNS:pay.test");
    CurlHttp trusting(named.certificate());
    EXPECT_EQ(send(trusting, {named.url("https", "pay.test"), "amount=1"}), "200 ok");
    // Leads to the same server and port as pay.test, so only the name in the certificate tells
    // them apart.
    EXPECT_EQ(send(trusting, {named.url("https", "other.test"), "amount=1"}), "failed");
    EXPECT_EQ(send(trusting, {named.url("https"), "amount=1"}), "failed");
    EXPECT_EQ(named.requests.size(), 1u);
}

struct RealTcp : testing::Test, TcpSocketDelegate {
    RealTcp() { Clock::useReal(); }

    void onConnected() override { note("<connected>"); }
    void onReceived(const Bytes& bytes) override { note(asText(bytes)); }
    void onClosed() override { note("<closed>"); }

    void note(std::string_view event) {
        // Every event has to arrive on the loop that was given to connect().
        EXPECT_TRUE(loop.isCurrent());
        // Joined into one string, the events show their order and number in a single comparison.
        events += event;
    }

    std::string converse(std::uint16_t port) {
        // The QtTcp is gone at the end of this statement, so the socket has to work without it.
        const auto socket = QtTcp().connect("127.0.0.1", port, *this, loop);
        // Sent before the connection is up: both pieces must be held back and then go out in
        // order.
        socket->send(viewOf(QByteArray("Content-Length: 2\r\n\r\n")));
        socket->send(viewOf(QByteArray("hi")));
        driveUntil([&] { return events.ends_with("<closed>"); }, kPatience);
        runFor(kAfterwards);
        // Leaves the record empty for the next conversation.
        return std::exchange(events, {});
    }

    RawServer<QTcpServer> server;
    RunLoop& loop = RunLoop::named("socket");
    std::string events;
};

TEST_F(RealTcp, SendsOnceConnectedAndReportsTheEndLast) {
    const std::uint16_t port = server.serverPort();
    server.reply = "bye";
    EXPECT_EQ(converse(port), "<connected>bye<closed>");
    EXPECT_THAT(server.requests, testing::ElementsAre("Content-Length: 2\r\n\r\nhi"));

    server.close();
    // A refused connection reports its end without ever having reported a start.
    EXPECT_EQ(converse(port), "<closed>");
}

TEST_F(RealTcp, ADestroyedSocketClosesWithoutACall) {
    auto socket = QtTcp().connect("127.0.0.1", server.serverPort(), *this, loop);
    // Waits for both ends, as either may notice the connection first. The accepted socket is a
    // child of the server, which is how it is found.
    ASSERT_TRUE(driveUntil([&] { return !events.empty() && server.findChild<QTcpSocket*>(); }, kPatience));
    socket.reset();
    EXPECT_TRUE(driveUntil([&] { return server.findChild<QTcpSocket*>()->state() == QTcpSocket::UnconnectedState; },
                           kPatience));
    // The server sees the connection end, but the delegate hears nothing more once its socket is
    // destroyed.
    EXPECT_EQ(events, "<connected>");
}

}  // namespace
}  // namespace vantelo
