#include "platform/core/ByteReader.h"
#include "platform/devices/Devices.h"
#include "platform/devices/TcpSocket.h"
#include "sandbox/mpos/MposServer.h"
#include "sandbox/readers/library/LibraryLink.h"
#include "sdk/Audio/AudioCodec.h"
#include "sdk/BusinessLib/Dispatcher.h"
#include "sdk/BusinessLib/OrvekServer/lib8583/Orvek8583.h"
#include "sdk/BusinessLib/OrvekServer/liborvek/ProtocolMs.h"
#include "sdk/BusinessLib/Server/ServerState.h"
#include "sdk/PlatformHost.h"
#include "sdk/SocketClient.h"
#include "tools/fuzzers/Fuzzer.h"

// What the library's other peers can send. The input is a form, a work mode and then the bytes: as they come off the
// socket, also in pieces whose size the work mode's byte sets, a command and a payload to be framed for a server or a
// reader, an ISO 8583 message, chip data, or sound.
namespace vantelo::fuzz {
namespace {

using namespace businesslib;

enum Form : std::uint8_t { kStream, kServerReply, kReaderReply, kIso8583, kChipData, kSound, kFormCount };

// A connection that takes whatever is sent, and whose peer the fuzzer speaks for.
struct Line : Tcp {
    struct Socket : TcpSocket {
        void send(ByteView) override {}
    };
    std::unique_ptr<TcpSocket> connect(const QString&, std::uint16_t, TcpSocketDelegate& delegate, RunLoop&) override {
        peer = &delegate;
        return std::make_unique<Socket>();
    }
    TcpSocketDelegate* peer = nullptr;
};

// The bytes reach the library as the answer to one frame, cut into pieces.
void receiveStream(ByteView stream, std::size_t pieceSize) {
    static Line line;
    devices().tcp = &line;
    auto& client = sdk::SocketClient::server();
    client.socket_client_antiinit();
    client.socket_client_init("192.0.2.1", 9000);
    sdk::SocketClient::socket_client_set_response_listener([](const Bytes& reply) { businesslib_recv_server(reply); });
    client.socket_client_write(*businesslib_sendto_server(ServerCommand::PlatformNumber, {}));
    for (ByteReader in(stream); !in.atEnd();)
        line.peer->onReceived(toBytes(in.take(std::min(pieceSize, in.remaining()))));
    runFor(1ms);
    client.socket_client_antiinit();
}

void beginTrade(int workMode) {
    sdk::installPlatformHost();
    businesslib_init(R"({"work_mode":)" + std::to_string(workMode) + "}");
    serverState() = {
        .gConsume = {.cardTag = 1}, .onlineConsume = "{}", .gSignatureBuff = Bytes(2100), .gSignatureCnt = 1};
}

Bytes reply(std::uint8_t workMode, std::uint16_t command, const std::string& data) {
    return concat(kServerReply, workMode, bigEndian(command, 2),
                  asBytes(R"({"status":"00","msg":"","data":)" + data + "}"));
}

}  // namespace

std::vector<Bytes> seeds() {
    const std::string number = R"({"trade_id":7,"trade_date":"2026-01-15","trade_time":"09:30:00"})";
    return {concat(kStream, 7, sandbox::MposServer::frame(0x0903, asBytes("{}"))),
            concat(kStream, 3,
                   sandbox::MposServer::frame(0x0301, asBytes(R"({"status":"00","msg":"","data":)" + number + "}")),
                   asBytes("MPOS")),
            reply(1, 0x0101, R"([{"sn":"0411"}])"),
            reply(4, 0x0202, R"({"random":"0011223344556677"})"),
            reply(1, 0x0204, R"({"tmk_index":1,"pin_key_data":"0011","pin_key_checksum":"22"})"),
            reply(1, 0x0301, number),
            reply(3, 0x0301, number),
            reply(1, 0x0302, R"({"consume_data":"010000"})"),
            reply(7, 0x0305, "{}"),
            concat(kReaderReply, "08 A106"_hex, Bytes(132)),
            concat(kReaderReply, "01 E102"_hex, Bytes(53)),
            concat(kIso8583, 1, asBytes("0810002000010200000400000703123030300002ABCD")),
            concat(kChipData, "01 02 9F2701 80 9505 0000000000"_hex),
            concat(kSound, 1, Bytes(20, 0x80), Bytes(20, 0x7F), Bytes(10, 0x80))};
}

void run(ByteView input) {
    ByteReader in(input);
    const int form = in.u8() % kFormCount;
    const std::uint8_t workMode = in.u8();
    beginTrade(workMode % (WORK_MODE_XLCARD + 1));
    const std::uint16_t command = form == kServerReply || form == kReaderReply ? in.u16() : 0;
    const ByteView bytes = in.rest();
    if (form == kStream) {
        serverFrameSize(bytes);
        protocol_ms_parse_frame(bytes);
        businesslib_recv_server(bytes);
        receiveStream(bytes, 1 + workMode % 64);
    } else if (form == kServerReply) {
        businesslib_recv_server(sandbox::MposServer::frame(command, bytes));
    } else if (form == kReaderReply) {
        businesslib_recv_mpos(sandbox::LibraryLink::replyFrame(command, 0, bytes));
    } else if (form == kIso8583) {
        Orvek8583_Unpack(asText(bytes));
        Orvek8583_GetfromList();
    } else if (form == kChipData) {
        Config_Field55(3, 2, bytes);
    } else {
        sdk::AudioCodec codec;
        for (const std::uint8_t level : bytes) codec.audio_codec_handle_wave(static_cast<std::int16_t>(level << 8));
    }
}

}  // namespace vantelo::fuzz
