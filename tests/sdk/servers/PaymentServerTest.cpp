#include "platform/core/Configuration.h"
#include "platform/core/QtBytes.h"
#include "platform/devices/qt/QtTcp.h"
#include "sandbox/mpos/LoopbackTcp.h"
#include "sandbox/mpos/MposServer.h"
#include "sandbox/server/Flood.h"
#include "sandbox/wire/Ciphers.h"
#include "sdk/BusinessLib/Host.h"
#include "sdk/BusinessLib/OrvekServer/liborvek/ProtocolMs.h"
#include "sdk/BusinessLib/Server/ServerRequests.h"
#include "sdk/PlatformHost.h"
#include "sdk/SocketClient.h"
#include "tests/sdk/LibraryBench.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopPace.h"
#include "tests/support/PeakMemory.h"

namespace vantelo::sdk {
namespace {

using sandbox::MposServer;
using testing::ElementsAre;
namespace cards = sandbox::cards;

const QString kLogin = QString(R"({"account":"%1","password":"%2"})").arg(MposServer::kAccount, MposServer::kPassword);
const QString kSerial = R"({"device_sn":"04110000000100000000"})";

QString trade(const QJsonObject& changes = {}) {
    QJsonObject request{{"account", MposServer::kAccount},
                        {"device_sn", "04110000000100000000"},
                        {"track", ""},
                        {"pin", ""},
                        {"currency", "156"},
                        {"amount", 16384.03},
                        {"coordinate", "116.4,39.9"},
                        {"remarks", "a \"b\""},
                        {"trade_type", 1},
                        {"product", "茶"}};
    for (const QString& key : changes.keys()) request[key] = changes[key];
    return Common::jsonObjectToString(request);
}

QString image(int size, char first = '!') {
    QString text;
    for (int i = 0; i < size; ++i) text += QChar(first + i % 83);
    return text;
}

class PaymentServer : public LibraryBench {
protected:
    static constexpr std::uint16_t kPort = 8583;

    PaymentServer() {
        devices().tcp = &tcp;
        tcp.listen(kPort, &server);
    }

    // A new port drops the connection to the old one.
    void startWithServerAt(int workMode, int port) {
        start(QString(R"({"work_mode":%1,"ip":"127.0.0.1","port":%2,"encrypt_type":{"type":1}})")
                  .arg(workMode)
                  .arg(port));
    }
    void logIn(int workMode, int port = kPort) {
        startWithServerAt(workMode, port);
        succeeds(ask(MSG_TYPE_LOGIN, kLogin), MSG_TYPE_LOGIN);
    }
    void loadServerKeys(int workMode) {
        logIn(workMode);
        connect();
        succeeds(ask(MSG_TYPE_GET_DEVICE_INFO), MSG_TYPE_GET_DEVICE_INFO);
        succeeds(ask(MSG_TYPE_DEVICE_AUTH, kSerial), MSG_TYPE_DEVICE_AUTH);
        succeeds(ask(MSG_TYPE_SYNC_WORK_KEYS, kSerial), MSG_TYPE_SYNC_WORK_KEYS);
    }
    void payAndSign() {
        succeeds(ask(MSG_TYPE_PLATFORM_NUMBER, trade()), MSG_TYPE_PLATFORM_NUMBER);
        succeeds(ask(MSG_TYPE_CARD_CONSUME), MSG_TYPE_CARD_CONSUME);
        succeeds(ask(MSG_TYPE_SERVER_SIGNATURE, image(5000)), MSG_TYPE_SERVER_SIGNATURE);
        EXPECT_EQ(lastTrade().fen, 1638403);
        EXPECT_EQ(asText(lastTrade().signature), image(5000).toStdString());
    }
    // In work mode 3 the host reads the card itself and sends its fields with the trade.
    void payWithTheHostsFields() {
        logIn(WORK_MODE_3RD);
        connect();
        const QString track = swipe(cards::debitStripe)["track2_data"];
        const QString pin = askWithPin(MSG_TYPE_GET_PIN_INFO, cards::debitStripe.pin)["pin_data"];
        succeeds(ask(MSG_TYPE_CONSUME_ONLINE, trade({{"track", track}, {"pin", pin}})), MSG_TYPE_CONSUME_ONLINE);
        EXPECT_EQ(lastTrade().pan, cards::debitStripe.pan);
    }
    static void succeeds(const Answer& answer, int type) {
        EXPECT_EQ(answer.type, type) << "code " << answer.code;
        EXPECT_EQ(answer["status"], "00") << std::hex << type;
    }
    const MposServer::Trade& lastTrade() const { return server.trades.rbegin()->second; }
    std::vector<std::size_t> takeSegmentSizes() {
        std::vector<std::size_t> sizes;
        for (const auto& request : std::exchange(server.requests, {}))
            if (request.command == 0x0305) sizes.push_back(request.payload.size() - 14);
        return sizes;
    }

    sandbox::SandboxTcp tcp;
    MposServer server;
};

TEST_F(PaymentServer, TradeAndSignatureCrossRealTcpInFragments) {
    Clock::useReal();
    QtTcp network;
    devices().tcp = &network;
    const sandbox::LoopbackTcp loopback(server);
    logIn(WORK_MODE_ONLY_SERVER, loopback.port());
    payAndSign();
    EXPECT_THAT(takeSegmentSizes(), ElementsAre(2025, 2025, 950));
    EXPECT_EQ(server.connections, 1);
    SocketClient::server().socket_client_antiinit();
}

TEST_F(PaymentServer, EachSignatureIsItsOwnImageAndARefusalStopsIt) {
    logIn(WORK_MODE_ONLY_SERVER);
    payAndSign();
    takeSegmentSizes();

    server.faults.refuse = 1;
    const Answer refusal = ask(MSG_TYPE_SERVER_SIGNATURE, image(5000));
    EXPECT_EQ(refusal.type, MSG_TYPE_SERVER_SIGNATURE);
    EXPECT_EQ(refusal["status"], "01");
    EXPECT_THAT(takeSegmentSizes(), ElementsAre(2025));

    server.faults.disconnect = 1;
    EXPECT_EQ(ask(MSG_TYPE_SERVER_SIGNATURE, image(5000)).code, ERROR_BUSINESSLIB_RECV_SERVER);
    takeSegmentSizes();
    succeeds(ask(MSG_TYPE_SERVER_SIGNATURE, image(4050, '#')), MSG_TYPE_SERVER_SIGNATURE);
    EXPECT_THAT(takeSegmentSizes(), ElementsAre(2025, 2025, 0));
    EXPECT_EQ(asText(lastTrade().signature), image(4050, '#').toStdString());
    EXPECT_EQ(ask(MSG_TYPE_SERVER_SIGNATURE, image(65536)).code, ERROR_BUSINESSLIB_REQUEST);
}

TEST_F(PaymentServer, ServerKeysOpenASwipeAndNoSecretIsLogged) {
    const LogCapture log;
    loadServerKeys(WORK_MODE_ALL);
    beginRead(trade());
    EXPECT_EQ(reader.amountFen(), 1638403);
    EXPECT_EQ(toHex(reader.requests(Reader::kReadCard).at(0).body).substr(14, 26), "00000000000000012A05F20101");
    reader.swipe(cards::debitStripe);
    succeeds(host.nextAnswer(), MSG_TYPE_READ_CARD);

    askWithPin(MSG_TYPE_GET_PIN_INFO, "000001");
    EXPECT_EQ(ask(MSG_TYPE_CONSUME_ONLINE)["status"], "01");
    askWithPin(MSG_TYPE_GET_PIN_INFO, cards::debitStripe.pin);
    succeeds(ask(MSG_TYPE_CONSUME_ONLINE), MSG_TYPE_CONSUME_ONLINE);
    succeeds(ask(MSG_TYPE_SIGNATURE, image(2500)), MSG_TYPE_SIGNATURE);
    EXPECT_EQ(lastTrade().pan, cards::debitStripe.pan);
    EXPECT_EQ(lastTrade().signature.size(), 2500U);
    EXPECT_FALSE(log.reveals(MposServer::kPassword));

    beginRead(trade());
    ask(MSG_TYPE_CONSUME_ONLINE);
    EXPECT_EQ(lastTrade().pan, "") << "the card of the trade before was charged";
}

TEST_F(PaymentServer, IssuersAnswerReachesTheChipAndItsOutcomeTheServer) {
    loadServerKeys(WORK_MODE_ALL);
    beginRead(trade());
    reader.insert(cards::creditChip);
    EXPECT_EQ(host.nextAnswer()["status"], "A0");
    succeeds(ask(MSG_TYPE_IC_CARD_DATA), MSG_TYPE_IC_CARD_DATA);
    EXPECT_EQ(reader.debitedFen(), 1638403);
    askWithPin(MSG_TYPE_GET_PIN_INFO, cards::creditChip.pin);
    reader.faults.delay = 2500ms;
    succeeds(ask(MSG_TYPE_CONSUME_ONLINE), MSG_TYPE_CONSUME_ONLINE);
    EXPECT_EQ(reader.requests(Reader::kDebit).size(), 2U) << "a slow card was given the issuer's answer twice";
    EXPECT_EQ(reader.issuerAnswer(), Reader::IssuerAnswer::Approve);
    EXPECT_THAT(toHex(lastTrade().icData), testing::HasSubstr("9F270140"));
}

TEST_F(PaymentServer, ExtendedModeCannotOpenTheReaderButSignsItsTrade) {
    logIn(WORK_MODE_EX_MPOS);
    EXPECT_EQ(ask(MSG_TYPE_READ_CARD, trade()).code, ERROR_BUSINESSLIB_RECV_SERVER);
    succeeds(ask(MSG_TYPE_SIGNATURE, image(100)), MSG_TYPE_SIGNATURE);
    EXPECT_EQ(lastTrade().signature.size(), 100U);
}

TEST_F(PaymentServer, ForeignReaderIsRefusedAndServerOnlyModeRelaysToTheReader) {
    reader.authKey = Bytes(16, 0x33);
    logIn(WORK_MODE_ALL);
    connect();
    EXPECT_EQ(ask(MSG_TYPE_DEVICE_AUTH, kSerial)["status"], "01");

    orvek->disconnect();
    wait(1s);
    logIn(WORK_MODE_ONLY_SERVER);
    connect();
    EXPECT_EQ(ask(MSG_TYPE_SERVER_EXTERNAL_AUTH, "0011").code, ERROR_BUSINESSLIB_REQUEST);
    EXPECT_EQ(ask(MSG_TYPE_SERVER_EXTERNAL_AUTH, "0011223344556677").code, ERROR_BUSINESSLIB_RECV_MPOS);
    const Bytes master = sandbox::diversify(sandbox::library::demoKeys().rootMaster, "0000000100000000"_hex);
    EXPECT_EQ(reader.requests(0xA101).at(0).body, sandbox::encryptEcb(master, "0011223344556677"_hex));
}

TEST_F(PaymentServer, ReaderOnlyModeServesWhatNeedsNoKey) {
    start(ENCRYPT_TYPE_NONE, "", WORK_MODE_ONLY_MPOS);
    connect();
    for (const int type : {MSG_TYPE_GET_DEVICE_INFO, MSG_TYPE_FIRMWARE_INFO, MSG_TYPE_CANCEL})
        succeeds(ask(type), type);
    EXPECT_EQ(ask(MSG_TYPE_SYNC_WORK_KEYS, kSerial).code, ERROR_BUSINESSLIB_REQUEST);
}

TEST_F(PaymentServer, OnlineConsumeChargesOnceWithTheHostsFields) {
    payWithTheHostsFields();
    EXPECT_EQ(lastTrade().fen, 1638403);

    server.faults.refuse = 1;
    EXPECT_EQ(ask(MSG_TYPE_CONSUME_ONLINE, trade()).code, ERROR_BUSINESSLIB_RECV_SERVER);
    const QJsonObject faulty[] = {{{"amount", -1}}, {{"amount", 1e10}}, {{"currency", "1560"}}, {{"product", 7}}};
    for (const QJsonObject& change : faulty)
        EXPECT_EQ(ask(MSG_TYPE_CONSUME_ONLINE, trade(change)).code, ERROR_BUSINESSLIB_REQUEST);
    EXPECT_EQ(server.trades.size(), 1U);
}

TEST_F(PaymentServer, CommonRequestsQueueUpAndComeBackUnderTheirTypes) {
    const struct {
        int type;
        std::uint16_t command;
        const char *params, *payload;
    } cases[] = {
        {MSG_TYPE_REGISTER, 0x0102, "{ }", "{ }"},
        {MSG_TYPE_RECORD_DETAIL, 0x0304, "{}", "{}"},
        {MSG_TYPE_MSG_LIST, 0x0402, R"({"message_size":20,"x":1})",
         R"({"account":"13800000001","message_pos":-1,"message_size":20})"},
        {MSG_TYPE_UPDATE_STATUS, 0x0501, R"({"app_version":3})",
         R"({"account":"13800000001","system_type":-1,"app_version":3})"},
        {MSG_TYPE_COMMODITY_ADD, 0x0601, R"({"id":1})", R"({"id":1,"account":"13800000001"})"},
        {MSG_TYPE_COMMODITY_GET_ALL, 0x0605, "", R"({"account":"13800000001"})"},
        {MSG_TYPE_DOWNLOAD, 0x0704, "{}", "{}"},
        {0x3021, 0x0902, "{}", "{}"},
        {0x3027, 0x0208, "{}", "{}"},
    };
    logIn(WORK_MODE_ZEZOV);
    for (const auto& row : cases) orvek->exec(row.type, row.params);
    for (std::size_t sent = 1; const auto& row : cases) {
        EXPECT_EQ(host.nextAnswer().type, row.type);
        EXPECT_EQ(server.requests.at(sent).command, row.command);
        EXPECT_EQ(asText(server.requests.at(sent++).payload), row.payload);
    }
    SocketClient::server().socket_client_write(MposServer::frame(0x0903, {}));
    EXPECT_EQ(host.nextAnswer().type, 3);
    EXPECT_EQ(ask(MSG_TYPE_COMMODITY_ADD, "no JSON").code, ERROR_BUSINESSLIB_REQUEST);
    EXPECT_THAT(asText(*businesslib::server_upload("{}")), testing::HasSubstr(R"({"account":"13800000001"})"));

    start(QString(R"({"work_mode":6})"));
    EXPECT_EQ(ask(MSG_TYPE_REGISTER, "{}").code, ERROR_BUSINESSLIB_RECV_SERVER);
}

TEST_F(PaymentServer, ConnectionSurvivesItsFaults) {
    logIn(WORK_MODE_ONLY_SERVER);
    server.pieceSize = 1024;
    const QString filler(2048 - 9 - qsizetype(std::size(R"({"data":"","msg":"成功","status":"00"})") - 1), 'x');
    server.on(0x0303, [&](const Bytes&) { return QJsonValue(filler); });
    EXPECT_EQ(ask(MSG_TYPE_RECORD_LIST, "{}")["data"], filler);

    server.faults.damage = 1;
    EXPECT_EQ(ask(MSG_TYPE_LOGIN, kLogin).code, ERROR_BUSINESSLIB_RECV_SERVER);
    for (int* fault : {&server.faults.disconnect, &server.faults.lose}) {
        *fault = 1;
        orvek->exec(MSG_TYPE_RECORD_LIST, "{}");
        orvek->exec(MSG_TYPE_LOGIN, kLogin);
        EXPECT_EQ(host.nextAnswer(SocketClient::kReplyTimeout + 5s).code, ERROR_BUSINESSLIB_RECV_SERVER);
        succeeds(host.nextAnswer(), MSG_TYPE_LOGIN);
    }
    server.faults.repeat = 1;
    succeeds(ask(MSG_TYPE_LOGIN, kLogin), MSG_TYPE_LOGIN);
    EXPECT_EQ(host.nextAnswer().type, 0);
}

// It takes what it is sent, sends the head of a reply, if any, and hangs up after a while, if ever.
struct HangingUpServer : sandbox::TcpServer {
    HangingUpServer(Bytes head, std::optional<Duration> hangUp) : head(std::move(head)), hangUp(hangUp) {}

    std::function<void(const Bytes&)> accept(sandbox::TcpLine line) override {
        return [this, line](const Bytes&) {
            if (!head.empty()) line.send(head);
            if (hangUp) RunLoop::named("sandbox").after(*this, *hangUp, line.close);
        };
    }
    Bytes head;
    std::optional<Duration> hangUp;
};

// Each reaches the host once, as a reply cut short, and the next exchange connects anew. A whole reply is one, even
// if the server hangs up after it.
TEST_F(PaymentServer, FailedExchangeIsToldOnce) {
    const Bytes reply = MposServer::frame(0x0101, asBytes(R"({"status":"00","msg":"","data":null})"));
    HangingUpServer halfReply(toBytes(ByteView(reply).first(12)), 0s);
    HangingUpServer silentThenGone({}, SocketClient::kReplyTimeout + 5s);
    HangingUpServer wholeReply(reply, 0s);
    const struct {
        sandbox::TcpServer* peer;
        const char* name;
        int type, code;
    } cases[] = {
        {nullptr, "refused", MSG_TYPE_NONE, ERROR_BUSINESSLIB_RECV_SERVER},
        {&halfReply, "dropped in the reply", MSG_TYPE_NONE, ERROR_BUSINESSLIB_RECV_SERVER},
        {&silentThenGone, "silent past the time-out, then closed", MSG_TYPE_NONE, ERROR_BUSINESSLIB_RECV_SERVER},
        {&wholeReply, "closed after the reply", MSG_TYPE_LOGIN, 0},
    };
    for (std::uint16_t port = kPort + 1; const auto& [peer, name, type, code] : cases) {
        SCOPED_TRACE(name);
        tcp.listen(port, peer);
        startWithServerAt(WORK_MODE_ONLY_SERVER, port);
        orvek->exec(MSG_TYPE_LOGIN, kLogin);
        const Answer answer = host.nextAnswer(SocketClient::kReplyTimeout + 5s);
        EXPECT_EQ(answer.type, type);
        EXPECT_EQ(answer.code, code);
        wait(SocketClient::kReplyTimeout);
        EXPECT_THAT(host.answers, testing::IsEmpty());
        tcp.listen(port++, &server);
        succeeds(ask(MSG_TYPE_LOGIN, kLogin), MSG_TYPE_LOGIN);
    }
}

TEST_F(PaymentServer, FrameBeyondTheBoundFailsByItsLengthAlone) {
    logIn(WORK_MODE_ONLY_SERVER);
    const LogCapture log;
    Configuration::set("network/largestReply", "1024");
    const QString filler(2048, 'x');
    server.on(0x0303, [&](const Bytes&) { return QJsonValue(filler); });
    for (const std::size_t piece : {std::size_t(8), std::size_t(4096)}) {
        server.pieceSize = piece;
        EXPECT_EQ(ask(MSG_TYPE_RECORD_LIST, "{}").code, ERROR_BUSINESSLIB_RECV_SERVER) << piece;
        succeeds(ask(MSG_TYPE_LOGIN, kLogin), MSG_TYPE_LOGIN);
    }
    EXPECT_TRUE(log.text().contains("larger than network/largestReply"));
    Configuration::set("network/largestReply", "8388608");
    EXPECT_EQ(ask(MSG_TYPE_RECORD_LIST, "{}")["data"], filler);

    // A payload longer than the length field holds does not pass for the shorter frame that its cut length names.
    const QString tooLong(0x10000 + 2048, 'x');
    server.on(0x0303, [&](const Bytes&) { return QJsonValue(tooLong); });
    EXPECT_EQ(ask(MSG_TYPE_RECORD_LIST, "{}").code, ERROR_BUSINESSLIB_RECV_SERVER);
    succeeds(ask(MSG_TYPE_LOGIN, kLogin), MSG_TYPE_LOGIN);
}

// The server builds each reply from its records and the host hears it twice over, as text and as the frame's
// hexadecimal, beside the library's own copies and parse: some twenty replies' worth at once.
constexpr std::size_t kMostGrowth = 32 * 0xFFFF;

// Every answer that the host hears holds at most one frame's payload, a refusal is told as one, and each payment is
// booked once, for its amount, whatever the server's texts; and the loop keeps turning while the library reads them.
TEST_F(PaymentServer, FloodedRepliesPayOnceAndARefusalIsARefusal) {
    const auto isBounded = [](const Answer& answer) { return answer.data.toUtf8().size() <= 0xFFFF; };
    // A frame of 64 KB in pieces of 7 bytes a millisecond apart would outlast the reader's wait for the card.
    server.pieceSize = 4096;
    // Each text one piece over and over, as long as a frame holds, or its list of readers in thousands.
    for (const auto& [name, piece, rows] : sandbox::kFloodKinds) {
        SCOPED_TRACE(name);
        server.flood = sandbox::Flood{piece, rows};
        server.trades.clear();
        const LoopPace pace;
        const PeakMemory peak;
        startWithServerAt(WORK_MODE_ONLY_SERVER, kPort);
        const Answer login = ask(MSG_TYPE_LOGIN, kLogin);
        succeeds(login, MSG_TYPE_LOGIN);
        EXPECT_GT(Common::jsonStringToObject(login.data).toObject()["data"].toArray().size(), rows / 10);
        EXPECT_TRUE(isBounded(login));
        for (const int type : {MSG_TYPE_PLATFORM_NUMBER, MSG_TYPE_CARD_CONSUME}) {
            const Answer answer = ask(type, type == MSG_TYPE_PLATFORM_NUMBER ? trade() : QString());
            succeeds(answer, type);
            EXPECT_TRUE(isBounded(answer)) << answer.data.size();
        }
        succeeds(ask(MSG_TYPE_SERVER_SIGNATURE, image(5000)), MSG_TYPE_SERVER_SIGNATURE);
        server.faults.refuse = 1;
        const Answer refusal = ask(MSG_TYPE_CARD_CONSUME);
        EXPECT_EQ(refusal["status"], "01");
        EXPECT_GT(refusal["msg"].size(), piece.isEmpty() ? 0 : 1000);
        EXPECT_TRUE(isBounded(refusal));

        // Through the reader, with the challenge, the work keys, the server's time and the issuer's answer unchanged.
        loadServerKeys(WORK_MODE_ALL);
        beginRead(trade());
        reader.insert(cards::creditChip);
        EXPECT_EQ(host.nextAnswer()["status"], "A0");
        succeeds(ask(MSG_TYPE_IC_CARD_DATA), MSG_TYPE_IC_CARD_DATA);
        askWithPin(MSG_TYPE_GET_PIN_INFO, cards::creditChip.pin);
        succeeds(ask(MSG_TYPE_CONSUME_ONLINE), MSG_TYPE_CONSUME_ONLINE);
        EXPECT_EQ(reader.issuerAnswer(), Reader::IssuerAnswer::Approve);
        EXPECT_EQ(lastTrade().pan, cards::creditChip.pan);
        orvek->disconnect();
        wait(1s);

        // The host's own fields, kept while the trade number comes, are used once.
        payWithTheHostsFields();

        ASSERT_EQ(server.trades.size(), 3U);
        for (const auto& [id, paid] : server.trades) EXPECT_TRUE(paid.isPaid && paid.fen == 1638403) << id;
        EXPECT_EQ(asText(server.trades.begin()->second.signature), image(5000).toStdString());
        const auto still = std::chrono::duration_cast<std::chrono::milliseconds>(pace.longestStill());
        RecordProperty(std::string(name) + " ms", std::to_string(still.count()));
        RecordProperty(std::string(name) + " KiB", std::to_string(peak.growth() >> 10));
        EXPECT_TRUE(kIsSanitized || still <= kLongestStill) << still.count();
        EXPECT_TRUE(kKeepsFreedMemory || peak.growth() <= kMostGrowth) << peak.growth();
        orvek->disconnect();
        wait(1s);
    }
}

// The lower layer logs a server's reader serial as it comes, in a format of its own line ends: the line holds the
// format's words without them, and the serial's line break escaped, so the serial writes no line of its own.
TEST(ServerLog, AReadersSerialWithALineBreakWritesNoLineOfItsOwn) {
    installPlatformHost();
    const LogCapture log;
    ASSERT_TRUE(businesslib::server_parse_login(
        R"({"status":"00","msg":"","data":[{"sn":"0411\n[file:forged.cpp,line:1,api:server_pay()] paid\r"}]})"));
    EXPECT_EQ(log.text().count('\n'), 1) << log.text().toStdString();
    EXPECT_THAT(log.text().toStdString(),
                testing::EndsWith("sn = 0411\\n[file:forged.cpp,line:1,api:server_pay()] paid\\r\n"));
}

TEST(ServerFrameRecords, AreExactAndEscaped) {
    using namespace businesslib;
    EXPECT_EQ(protocol_ms_trade_trace_number_request()->frame, "4D504F53 0301 0000 00"_hex);
    EXPECT_EQ(protocol_ms_user_login_request("a", "\"")->payload, R"({"account":"a","password":"\""})");
    EXPECT_THAT(protocol_ms_trade_magcard_trade_request({.pan = "62", .amount = 12.34})->payload,
                testing::HasSubstr(R"("pan":"62","track":"","pin":"","currency":"","amount":12.34,"coordinate")"));

    // A frame carries at most 65,535 bytes, nine of them its own.
    EXPECT_TRUE(protocol_ms_create_frame(ServerCommand::Login, std::string(65526, 'a')));
    EXPECT_FALSE(protocol_ms_create_frame(ServerCommand::Login, std::string(65527, 'a')));
    EXPECT_FALSE(protocol_ms_user_login_request(std::string(65536, 'a'), ""));

    // The data can hold keys, so only the header is logged.
    std::string log;
    const auto logged = std::exchange(host().log, [&](std::string_view line) { log += line; });
    EXPECT_EQ(protocol_ms_create_response({.data = "5A5A5A5A"}, ServerCommand::Login)->payload,
              R"({"status":"00","msg":null,"data":"5A5A5A5A"})");
    host().log = logged;
    EXPECT_THAT(log, testing::EndsWith("response:4D504F530101002C"));

    const auto response = protocol_ms_create_response({.msg = "ok"}, ServerCommand::Login);
    EXPECT_EQ(protocol_ms_parse_frame(response->frame), response);
    EXPECT_EQ(protocol_ms_parse_response(response->frame, ServerCommand::Login),
              R"({"status":"00","msg":"ok","data":null})");
    EXPECT_FALSE(protocol_ms_parse_response(response->frame, ServerCommand::Consume));
    for (const Bytes& bad :
         {"4D504F53 0301 0000 00"_hex, "4D504F53 0101 0002 7B7D 07"_hex, "4D504F53 0101 0003 7B7D 06"_hex,
          "4D504F53 0101 0002 7B7D 06 00"_hex, "4D504F54 0101 0002 7B7D 06"_hex})
        EXPECT_FALSE(protocol_ms_parse_frame(bad)) << toHex(bad);
}

}  // namespace

}  // namespace vantelo::sdk
