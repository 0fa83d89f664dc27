#include "platform/core/Random.h"
#include "platform/devices/Devices.h"
#include "readers/zezov-transport/GA_CommandFormatBuilder.h"
#include "readers/zezov-transport/GA_ValidateSignalResult.h"
#include "readers/zezov-transport/MappingBytes.h"
#include "readers/zezov-transport/bluetooth/GA_EADSessionController.h"
#include "readers/zezov-transport/bluetooth/GA_GenericBTv2Controller.h"
#include "readers/zezov-transport/bluetooth/GA_GenericBTv4Controller.h"
#include "readers/zezov-transport/bluetooth/Packets.h"
#include "readers/zezov-transport/bluetooth/StreamReassembler.h"
#include "sandbox/links/SandboxAudioJack.h"
#include "sandbox/readers/zezov/ZezovFrames.h"
#include "sandbox/wire/Ciphers.h"
#include "sandbox/wire/ThreadClock.h"
#include "tests/readers/zezov-transport/RecordingCore.h"
#include "tests/support/Stream.h"

namespace vantelo::zezov {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const auto crc = sandbox::withZezovCrc8;
const auto checked = sandbox::withZezovCheckByte;

Bytes audio(std::size_t preamble, ByteView frame, std::size_t trailer = 1) {
    return concat(Bytes(preamble), 0x01, frame, Bytes(trailer));
}

Bytes packet(std::uint8_t type, ByteView data) {
    const Bytes head = concat(type, data.size(), data);
    return concat(head, -std::accumulate(head.begin(), head.end(), 0));
}

TEST(ZezovFrames, EachClientCodeBuildsItsFormat) {
    struct Case {
        int client;
        std::uint8_t command;
        Bytes data;
        int format;
        Bytes frame;
    };
    const Bytes two = "1122"_hex, tooLong(256);
    const Case cases[] = {
        {0, 0x07, two, 0, audio(80, crc("07 02 1122"_hex))},
        {0, 0x07, tooLong, 0, audio(80, crc(concat("07 00"_hex, tooLong)))},
        {0, 0x1B, tooLong, 0, audio(80, crc(concat("1B FF"_hex, tooLong)))},
        {0, 0x00, two, 4, audio(16, crc("22 FF 0000 0004 0004 1122"_hex))},
        {1, 0x15, two, 0, audio(1, crc("15 0200 1122"_hex), 2)},
        {3, 0x00, "9B D6"_hex, 0, audio(16, concat("9B 00 D69B D6D6"_hex, crc("00 9B D6"_hex).back(), 0xB9), 5)},
        {4, 0x08, two, 0, audio(16, crc("08 01 0002 1122"_hex))},
        {4, 0x08, {}, 80, audio(16, crc("08 81 0000"_hex))},
        {4, 0x08, two, 1, audio(80, crc("08 02 1122"_hex))},
        {4, 0x08, Bytes(257), 1, audio(80, crc(concat("08 01"_hex, Bytes(257))))},
        {4, 0xF1, two, 0, audio(16, crc("F1 1122"_hex))},
        {4, 0x55, two, 0, two},
        {4, 0x08, Bytes(65536), 0, {}},
        {5, 0x08, two, 0, audio(8, concat(0x02, crc("08 01 0002 1122"_hex), 0x03))},
        {5, 0xF1, two, 0, audio(8, concat(0x02, crc(two), 0x03))},
        {5, 0xF1, "11"_hex, 0, {}},
        {6, 0x22, two, 0, audio(16, crc("22 FF 0000 0004 0000 1122"_hex))},
        {9, 0x7A, two, 0, audio(16, crc("7A 01 0002 1122"_hex))},
        {9, 0x02, two, 0, audio(80, crc("02 02 1122"_hex))},
        {8, 0xD0, two, 0, audio(16, crc("D0 00 0002 1122"_hex))},
        {11, 0xD2, two, 0, audio(0, crc("D2 02 1122"_hex), 0)},
        {11, 0xD2, tooLong, 0, {}},
        {10, 0x08, two, 0, two},
        {12, 0x08, two, 0, "00 08 0002 1122"_hex},
        {13, 0x08, two, 0, {}},
        {14, 0x08, two, 0, {}},
    };
    for (const auto& [client, command, data, format, frame] : cases) {
        GA_CommandFormatBuilder builder;
        builder.clientCode = client;
        builder.subProtocolVersion = 1;
        EXPECT_EQ(builder.getWholeCommandData(command, true, data, true, format), frame) << client << " " << +command;
    }
}

TEST(ZezovFrames, ChannelFramesCarryCommandsBlocksAndAcknowledgements) {
    const std::pair<ChannelRequest, Bytes> cases[] = {
        {{.apiCommandID = 0x8000}, audio(16, "10 00 00 0006 8000 00 0000 97 3B"_hex)},
        {{.apiCommandData = "11"_hex}, audio(16, "10 00 00 0000 32"_hex)},
        {{.isResend = true, .isAudioCommand = false, .intChannelStatus = 6}, crc("46 00 0000"_hex)},
        {{.apiCommandID = 0x8000, .apiCommandData = "11"_hex, .maxBlockIndex = 15, .currentBlockIndex = 2},
         audio(16, crc("10 00 F2 0001 11"_hex))},
        {{.apiCommandID = 0x50, .isResend = true}, audio(16, crc("50 81 0000"_hex))},
        {{.apiCommandData = "11"_hex, .maxBlockIndex = 16}, {}},
        {{.apiCommandID = 0x8000, .apiCommandData = Bytes(65530)}, {}},
        {{.apiCommandID = 0x8000, .apiCommandData = Bytes(65536)}, {}},
    };
    GA_CommandFormatBuilder builder;
    builder.outputFrequency = 8000;
    for (const auto& [request, frame] : cases) EXPECT_EQ(builder.getWholeCommandData_C11(request), frame);

    builder.getWholeCommandData_C11(cases[1].first);
    EXPECT_EQ(builder.Debug_SendHexString,
              "Sent Ch.ACK >>>: [01] 10(Vol) 0000(Header) 0000(Length) 32(CRC) 00 (Ch.Status: 0) [BlockIdx 0/0]");
    EXPECT_DOUBLE_EQ(builder.signalPlayingTime, 0.024);
    EXPECT_EQ(builder.getChannelData_C11(
                  {.apiCommandID = 0x8000, .apiCommandData = "1122"_hex, .isRequireChannelEncryption = true}),
              sandbox::encryptCbc(concat("90517342"_hex, Bytes(12)), crc("8000 00 0002 1122"_hex)));
}

TEST(ZezovFrames, EachClientCodeChecksItsReplies) {
    struct Case {
        int client;
        Bytes reply;
        // The command and its data, or the validation state.
        std::string verdict;
    };
    const auto envelope = [](Bytes inner) { return crc(concat(0x20, littleEndian(inner.size(), 2), inner)); };
    const auto generic = [](Bytes body) { return crc(concat("22 FF"_hex, bigEndian(body.size(), 2), body)); };
    const Case cases[] = {
        {0, crc("02 01 AA"_hex), "02:AA"},
        {0, crc("99 FF 01 AA"_hex), "99:AA"},
        {0, "31 0102"_hex, "31:310102"},
        {0, "02 01 AA 00"_hex, "2"},
        {0, "02 01 AA"_hex, "3"},
        {0, generic(concat("0002"_hex, checked("AA"_hex))), "22:AA0002"},
        {0, generic("0002 AA 00"_hex), "2"},
        {0, generic("0002"_hex), "3"},
        {1, crc("15 0100 AA"_hex), "15:AA"},
        {1, crc("F1 01 AA"_hex), "F1:AA"},
        {1, "17"_hex, "17:"},
        {1, envelope(checked(crc("16 0100 AA"_hex))), "16:AA"},
        {1, envelope(concat(crc("16 0100 AA"_hex), 0x00)), "2"},
        {1, envelope({}), "3"},
        {2, crc("15 0100 AA"_hex), ""},
        {3, concat("9B 07 0003 9D6D D6B9"_hex, crc("07 0003 9D6D B9"_hex).back(), 0xB9), "07:0700039D6DB9"},
        {3, "9B 07 0000 00 B9"_hex, "2"},
        {3, "9B 07 0001 00 B9"_hex, "3"},
        {3, "9B 07 0000 00 00"_hex, "4"},
        {4, concat(crc("51 00 0001 AA"_hex), 0x00), "51:AA"},
        {4, "51 00 0001 AA"_hex, "3"},
        {4, crc("F1 1234"_hex), "F1:1234"},
        {4, "66 01"_hex, "66:6601"},
        {4, crc(concat("27 00 0002"_hex, checked("AA"_hex))), "27:AA"},
        {4, crc("43 00 0002 AA 00"_hex), "3"},
        {4, crc("27 00 0001 AA"_hex), "27:"},
        {4, crc("27 00 0000"_hex), "27:"},
        {5, concat(0x02, crc("09 00 0001 AA"_hex), 0x03), "09:AA"},
        {5, concat(0x02, crc("08 AA"_hex), 0x03), "08:AA"},
        {5, concat(0x02, crc("09 00 0001 AA"_hex)), "4"},
        {5, "0000 01"_hex, ""},
        {6, crc("F1 02 AABB"_hex), "F1:AABB"},
        {6, crc("F1 02 AA"_hex), "3"},
        {9, crc("23 01 AA"_hex), "23:AA"},
        {9, crc("27 00 0001 AA"_hex), "27:AA"},
        {8, crc("D1 00 0001 AA"_hex), "D1:AA"},
        {11, packet(0xF0, crc("07 01 AA"_hex)), "07:AA"},
        {11, packet(0xF1, "AA"_hex), "F1:AA"},
        {11, "F1 01 AA 00"_hex, "2"},
        {11, "F0 10"_hex, "3"},
        {10, "0708"_hex, "07:0708"},
        {12, "0708"_hex, "08:0708"},
    };
    for (const auto& [client, reply, expected] : cases) {
        std::string verdict;
        GA_ValidateSignalResult validator([&](ValidationState state) { verdict = std::to_string(int(state)); });
        validator.cmdSetDict = {{"kFormatID_0x31", 0x31}, {"kCmdSet_0x02", 0x02}};
        validator.validateSignalResult(client, reply, 1);
        const ReceivedFrame& frame = validator.frame;
        if (verdict == "1")
            verdict = toHex(Bytes{frame.cCmdID}) + ':' + toHex(frame.data) + frame.cmdSetID.toStdString();
        EXPECT_EQ(verdict, expected) << client << " " << toHex(reply);
    }
}

TEST(ZezovMappingBytes, EveryAnnouncedMapIsWrittenAndReadingStopsAtAShortField) {
    EXPECT_EQ(buildMappingByteCommandFormat({}, false), "10 01 00"_hex);
    std::vector<Bytes> values(17);
    values[1] = "AA"_hex;
    values[16] = "01 BB"_hex;
    EXPECT_EQ(buildMappingByteCommandFormat(values, true), "10 13 40 00 80 AA 01BB"_hex);
    EXPECT_EQ(buildMappingByteCommandFormat(std::vector<Bytes>(41), false), std::nullopt);

    std::vector<MappedField> fields(17);
    fields[1] = {"fixed", 1};
    fields[16] = {"counted"};
    const MappedValues decoded = decodeMappingByteCommandFormat("13 40 00 80 AA 01BB"_hex, fields).value();
    EXPECT_TRUE(decoded.isRequireAck);
    EXPECT_EQ(decoded.values, (TextDict{{"fixed", "AA"}, {"counted", "BB"}}));
    fields[1].length = 4;
    EXPECT_THAT(decodeMappingByteCommandFormat("03 40 00 80 01 01BB"_hex, fields)->values, IsEmpty());
    EXPECT_FALSE(decodeMappingByteCommandFormat("01"_hex, fields));
}

struct Phone {
    Phone() { devices().audioJack = &jack; }

    sandbox::SandboxAudioJack jack;
};

// Confirms each write after 10 ms.
struct Peripheral : GA_BTv4PeripheralService, Owner {
    void sendData(ByteView data, bool) override {
        writes.push_back(toBytes(data));
        RunLoop::main().after(*this, 10ms, [] { GA_GenericBTv4Controller::sharedInstance().onDidWriteValue(); });
    }

    std::vector<Bytes> writes;
};

struct ZezovBluetooth : Phone, testing::Test {
    // The links outlive a test; the next one begins with them unconnected and with nothing unwritten.
    ~ZezovBluetooth() override {
        link.releaseSharedController();
        classic.releaseSharedController();
        GA_EADSessionController::sharedController().closeSession();
    }

    void connect(int clientCode) {
        core.take(clientCode);
        link.objPeripheralService = peripheral;
        link.onCharacteristicFound_ReceiveData();
        link.onCharacteristicFound_SendDataWithoutResponse();
        link.onCharacteristicFound_SendData();
        runFor(1ms);
    }
    void receive(ByteView piece) {
        link.onReceivedBTv4Data(piece, peripheral.get());
        runFor(1ms);
    }
    std::vector<Bytes> takeData() {
        std::vector<Bytes> data;
        for (const ReceivedFrame& frame : std::exchange(core.frames, {})) data.push_back(frame.data);
        for (const ChannelResult& result : std::exchange(core.results, {})) data.push_back(result.channelData);
        return data;
    }

    RecordingCore core;
    GA_GenericAudioController& transport = core.transport;
    GA_GenericBTv4Controller& link = GA_GenericBTv4Controller::sharedInstance();
    GA_GenericBTv2Controller& classic = GA_GenericBTv2Controller::sharedInstance();
    std::shared_ptr<Peripheral> peripheral = std::make_shared<Peripheral>();
};

TEST_F(ZezovBluetooth, StreamsCutAtEveryOffsetDeliverTheSameFrames) {
    const Bytes message = crc("D0 00 0004 F0F1F0F1"_hex);
    const ByteView parts = message;
    const std::tuple<int, Bytes, std::vector<Bytes>> cases[] = {
        // Markers across nibbles, escaped markers side by side, and an escaped escape before the end.
        {7,
         "AA 66 0BBAA0 BB  AA 66 CCBB CCAA CCCC CCBB BB  AA BB  AA 66 CCCC BB"_hex,
         {"66 0BBAA0"_hex, "66 BBAACCBB"_hex, "66 CC"_hex}},
        {11,
         concat(0x42, packet(0xF0, crc("07 01 F0"_hex)), packet(0xF0, parts.first(3)),
                packet(0xF0, parts.subspan(3, 4)), packet(0xF0, parts.subspan(7)), packet(0xF1, "01"_hex)),
         {"F0"_hex, "F0F1F0F1"_hex, "01"_hex}},
        {12,
         "00 42  00 F1 0000  00 15 0000 0002 00F1  00 23 0001"_hex,
         {"00F10000"_hex, "00150000000200F1"_hex, "00230001"_hex}},
        {13,
         concat(crc("00 00 0002 AABB"_hex), crc("00 00 0000"_hex), crc("00 00 0001 CC"_hex)),
         {"AABB"_hex, {}, "CC"_hex}},
    };
    transport.setSubProtocol(1);
    for (const auto& [client, stream, frames] : cases) {
        connect(client);
        for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
            receive(ByteView(stream).first(cut));
            receive(ByteView(stream).subspan(cut));
            EXPECT_EQ(takeData(), frames) << client << " cut at " << cut;
        }
        for (const std::uint8_t byte : stream) receive(Bytes{byte});
        EXPECT_EQ(takeData(), frames) << client;
        EXPECT_EQ(core.loop, "cmdValidateThread");
    }
}

TEST_F(ZezovBluetooth, ADamagedPacketHoldsBackNoMessageBehindIt) {
    const Bytes first = packet(0xF0, crc("07 02 1122"_hex)), second = packet(0xF0, crc("09 01 33"_hex));
    const Bytes ack = packet(0xF1, "01"_hex);
    const Bytes message = crc(concat(0x07, 100, Bytes(100, 0x11)));
    const Bytes head = packet(0xF0, ByteView(message).first(80)), tail = packet(0xF0, ByteView(message).subspan(80));
    constexpr std::size_t kLength = 1;
    const Stream streams[] = {
        Stream("a length damaged upwards within the stream")
            .noise(flipped(first, kLength, 3))
            .frame(second, "33"_hex)
            .frame(ack, "01"_hex),
        Stream("a length that claims more than will come")
            .noise(flipped(first, kLength, 7))
            .frame(second, "33"_hex)
            .frame(ack, "01"_hex)
            .frame(first, "1122"_hex),
        Stream("a message of two packets among single ones")
            .frame(first, "1122"_hex)
            .noise(head)
            .frame(tail, Bytes(100, 0x11))
            .frame(second, "33"_hex),
        Stream("a message whose second packet was damaged")
            .noise(head)
            .noise(flipped(tail, 9, 0))
            .frame(second, "33"_hex)
            .frame(first, "1122"_hex),
        // Its one-byte sum passes inside the data of a packet that is still arriving.
        Stream("a packet whose data hold a sound packet of no data")
            .frame(packet(0xF0, crc("07 05 AA F00010 BB"_hex)), "AA F00010 BB"_hex)
            .frame(second, "33"_hex),
        Stream("a message whose first packet was damaged")
            .noise(flipped(head, 2, 6))
            .noise(tail)
            .frame(ack, "01"_hex)
            .frame(second, "33"_hex),
    };
    for (const Stream& stream : streams) {
        stream.expectEachFrameAtOnce([this] {
            connect(kC08PacketClient);
            return [this, out = std::make_shared<std::vector<Bytes>>()](ByteView piece) {
                receive(piece);
                for (Bytes& data : takeData()) out->push_back(std::move(data));
                return *out;
            };
        });
    }
}

// A reader's message with the given data: a long length for command D0, as with sub-protocol 1.
Bytes c08Message(std::uint8_t command, ByteView data) {
    return crc(command == 0xD0 ? concat(command, 0x00, bigEndian(data.size(), 2), data)
                               : concat(command, data.size(), data));
}

// Messages of random data that fill the given number of packets, cut as the phone cuts its own.
std::vector<std::vector<Bytes>> messagesOf(std::size_t packets, std::size_t count) {
    std::vector<std::vector<Bytes>> messages;
    for (std::size_t made = 0; made < count; ++made) {
        const std::uint8_t command = packets > 4 ? 0xD0 : 0x07;
        // Up to 4 packets, a length of one byte: 255 bytes of data at most.
        const std::size_t size = packets > 4   ? 80 * (packets - 1) - 4 + Random::below(80).value()
                                 : packets > 1 ? 238 + Random::below(18).value()
                                               : Random::below(78).value();
        messages.push_back(
            repackageForC08_BLE_Array(concat(0x01, c08Message(command, Random::bytes(size).value())), 80));
    }
    return messages;
}

// What the transport gets for a message: its packet, or the joined data of its packets.
Bytes handedOn(const std::vector<Bytes>& packets) {
    if (packets.size() == 1) return packets[0];
    Bytes data;
    for (const Bytes& packet : packets) append(data, ByteView(packet).subspan(2, packet.size() - 3));
    return data;
}

struct C08Stream {
    explicit C08Stream(const std::vector<std::vector<Bytes>>& messages) {
        for (const std::vector<Bytes>& packets : messages) {
            for (const Bytes& packet : packets) append(bytes, packet);
            ends.push_back(bytes.size());
            frames.push_back(handedOn(packets));
        }
    }

    // Fed in pieces of the sizes drawn, or as its packets came: after every piece, exactly the messages whose last
    // byte has come are out, each once.
    void expectEachMessageAtOnce(const std::function<std::size_t()>& pieceSize, const std::string& way) const {
        std::vector<Bytes> out;
        StreamReassembler streams([&](ByteView frame, bool) { out.push_back(toBytes(frame)); }, [](int) {});
        std::size_t due = 0;
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t size = std::min(pieceSize(), bytes.size() - at);
            streams.handleAnalyseByteStuffingData_C08(ByteView(bytes).subspan(at, size), 1);
            at += size;
            while (due < ends.size() && ends[due] <= at) ++due;
            ASSERT_EQ(out.size(), due) << way << ", after " << at << " of " << bytes.size() << " bytes";
        }
        for (std::size_t index = 0; index < frames.size(); ++index)
            ASSERT_EQ(out[index], frames[index]) << way << ", message " << index;
    }

    Bytes bytes;
    std::vector<std::size_t> ends;
    std::vector<Bytes> frames;
};

// A message's CRC-8 passes by chance once in 256, so a later packet of a message that waits is never tried as the
// start of another.
TEST(ZezovC08Messages, ThousandsOfMessagesOfManyPacketsComeEachOnceAndAtOnce) {
    for (const std::size_t packets : {4, 13}) {
        Random::seed(packets);
        const std::vector<std::vector<Bytes>> messages = messagesOf(packets, 3000);
        const C08Stream stream(messages);
        const std::string name = std::to_string(packets) + " packets, ";
        std::size_t packetIndex = 0;
        std::vector<std::size_t> packetSizes;
        for (const auto& message : messages)
            for (const Bytes& packet : message) packetSizes.push_back(packet.size());
        stream.expectEachMessageAtOnce([&] { return packetSizes.at(packetIndex++); }, name + "packet by packet");
        for (int seed = 1; seed <= 2; ++seed) {
            Random::seed(seed);
            stream.expectEachMessageAtOnce([] { return 1 + Random::below(200).value(); }, name + "cut at random");
        }
    }
}

// Packets of one data byte each: random bytes, which begin a message at every packet, and sound messages so cut.
TEST(ZezovC08Messages, ShortPacketsCostTimeInProportionToTheirBytes) {
    const auto timeFor = [](std::size_t count, bool isSound) {
        Random::seed(count);
        Bytes data = Random::bytes(count).value();
        if (isSound)
            for (std::size_t at = 0; at + 4 <= count;) {
                const Bytes message =
                    c08Message(0xD0, Random::bytes(std::min<std::size_t>(count - at - 5, 1000)).value());
                std::ranges::copy(message, data.begin() + static_cast<std::ptrdiff_t>(at));
                at += message.size();
            }
        StreamReassembler streams([](ByteView, bool) {}, [](int) {});
        const auto start = ThreadClock::now();
        for (const std::uint8_t byte : data) streams.handleAnalyseByteStuffingData_C08(c08DataPacket(Bytes{byte}), 1);
        const std::chrono::duration<double> took = ThreadClock::now() - start;
        return took.count();
    };
    for (const bool isSound : {false, true}) {
        const double few = timeFor(4000, isSound), many = timeFor(64000, isSound);
        EXPECT_LT(few, 0.5);
        EXPECT_LT(many, 0.1 + 32 * few);
    }
}

TEST(ZezovC08Messages, ADamagedOrLostPacketCostsOnlyItsOwnMessage) {
    Random::seed(28);
    const auto four = messagesOf(4, 3), thirteen = messagesOf(13, 2);
    const std::vector<Bytes> one = {packet(0xF0, crc("09 01 33"_hex))};
    const auto send = [](Stream stream, const std::vector<Bytes>& message) {
        for (const Bytes& part : message) stream.noise(part);
        return stream;
    };
    const auto sound = [](Stream stream, const std::vector<Bytes>& message) {
        const Bytes last = message.back();
        for (const Bytes& part : std::span(message).first(message.size() - 1)) stream.noise(part);
        return stream.frame(last, handedOn(message));
    };
    const auto without = [](std::vector<Bytes> message, std::size_t lost) {
        message.erase(message.begin() + static_cast<std::ptrdiff_t>(lost));
        return message;
    };
    const auto damaged = [](std::vector<Bytes> message, std::size_t at) {
        message[at] = flipped(message[at], 1 + Random::below(message[at].size() - 1).value(), Random::below(8).value());
        return message;
    };
    // Its second packet holds a whole sound message, which a message that waits does not let in.
    Bytes data = Random::bytes(250).value();
    std::ranges::copy(c08Message(0x07, Random::bytes(77).value()), data.begin() + 78);
    const auto holding = repackageForC08_BLE_Array(concat(0x01, c08Message(0x07, data)), 80);
    std::vector<Stream> streams = {sound(sound(Stream("a packet that holds a message of its own"), holding), one)};
    for (const std::size_t at : {0, 1, 3}) {
        const std::string place = std::to_string(at + 1);
        streams.push_back(
            sound(sound(sound(send(Stream("packet " + place + " of 4 lost"), without(four[0], at)), four[1]), one),
                  thirteen[0]));
        streams.push_back(
            sound(sound(send(Stream("packet " + place + " of 4 damaged"), damaged(four[0], at)), one), four[2]));
    }
    for (const std::size_t at : {0, 4, 12}) {
        const std::string place = std::to_string(at + 1);
        streams.push_back(
            sound(sound(send(Stream("packet " + place + " of 13 lost"), without(thirteen[0], at)), four[0]), one));
        streams.push_back(
            sound(sound(send(Stream("packet " + place + " of 13 damaged"), damaged(thirteen[1], at)), one), four[1]));
    }
    for (const Stream& stream : streams) {
        stream.expectEachFrameAtOnce([] {
            auto out = std::make_shared<std::vector<Bytes>>();
            auto streams = std::make_shared<StreamReassembler>(
                [out](ByteView frame, bool) { out->push_back(toBytes(frame)); }, [](int) {});
            return [out, streams](ByteView piece) {
                streams->handleAnalyseByteStuffingData_C08(piece, 1);
                return *out;
            };
        });
    }
}

TEST_F(ZezovBluetooth, ChannelRepliesAreToldApartAndAStalledOneIsForgotten) {
    using enum ChannelResult::Kind;
    connect(kIntegratedClient);
    receive("00 00 00FF 01"_hex);
    runFor(8s);
    for (const Bytes& piece : {"00 00 0000 01"_hex, "AA F1 50 00 BB"_hex, "01 6607003F000003E801BD 02"_hex})
        receive(piece);
    for (const Bytes& frame : {"00 00 0000"_hex, "00 00 0001 00"_hex, crc("51 00 0000"_hex)})
        transport.validateSignalResult(frame);
    std::vector<ChannelResult::Kind> kinds;
    for (const ChannelResult& result : core.results) kinds.push_back(result.kind);
    EXPECT_THAT(kinds,
                ElementsAre(CrcError, OldFirmwareCommand, BluetoothStartUpResponse, FormatError, OldFirmwareCommand));
}

TEST_F(ZezovBluetooth, TheLinkIsReportedOnceAndCarriesNothingWhileDown) {
    core.take(kIntegratedClient);
    transport.scanBTv4Devices({"reader"}, 5, -80);
    runFor(4s);
    EXPECT_TRUE(link.isScanTimerRunning());
    transport.sendBTv4Data({.apiCommandID = 0x8000});
    link.startTimer_CharacteristicNotFound();
    runFor(11s);
    EXPECT_THAT(core.takeEvents(), ElementsAre("error 6"));

    link.startTimer_CharacteristicNotFound();
    connect(kIntegratedClient);
    connect(kIntegratedClient);
    transport.sendBTv4Data({.apiCommandID = 0x55, .apiCommandData = "55 AA"_hex});
    transport.sendBTv4Data({.apiCommandID = 0x8000, .isAudioCommand = false});
    transport.sendBTv4Data(kInitCommand, false, "BB"_hex);
    link.onReceivedBTv4Data("00"_hex, nullptr);
    runFor(11s);
    link.onPeripheralDisconnectedWithDict({});
    transport.sendBTv4Data(kInitCommand, false, {});
    EXPECT_THAT(core.events, ElementsAre("connected", "state 2", "state 2", "state 2", "error 7", "disconnected"));
    EXPECT_THAT(peripheral->writes,
                ElementsAre("55 AA"_hex, crc("00 00 0006 8000 00 0000 97"_hex),
                            concat("AA 50 80 0001 CCBB"_hex, crc("50 80 0001 BB"_hex).back(), 0xBB)));
}

TEST_F(ZezovBluetooth, C08PacketsWaitForEachOtherUntilTheLinkDrops) {
    connect(kC08PacketClient);
    const Bytes data = Random::bytes(167).value(), message = crc(concat(0x07, 167, data));
    const ByteView parts = message;
    const Duration start = Clock::elapsed();
    transport.sendBTv4Data(0x07, false, data);
    EXPECT_EQ(Clock::elapsed() - start, 30ms);
    transport.sendBTv4Data(kAckCommand, false, "01"_hex);
    EXPECT_THAT(std::exchange(peripheral->writes, {}),
                ElementsAre(packet(0xF0, parts.first(80)), packet(0xF0, parts.subspan(80, 80)),
                            packet(0xF0, parts.last(10)), packet(0xF1, "01"_hex)));
    EXPECT_EQ(core.events.back(), "written");

    RunLoop::main().after(core, 15ms, [&] { link.onPeripheralDisconnected(); });
    transport.sendBTv4Data(0x07, false, data);
    EXPECT_EQ(peripheral->writes.size(), 2U);
}

TEST_F(ZezovBluetooth, ClassicDetectionEndsWithItsTimeOrWithTheLink) {
    classic.pollingDetectTimeout = 3;
    classic.startPollingDetect_BTv2();
    runFor(2s);
    EXPECT_TRUE(classic.isPollingDetect_BTv2());
    runFor(1100ms);
    EXPECT_FALSE(classic.isPollingDetect_BTv2());

    classic.startPollingDetect_BTv2();
    transport.stopBTv2ConnectionAndReleaseResource();
    EXPECT_FALSE(classic.isPollingDetect_BTv2());
    EXPECT_EQ(classic.pollingDetectTimeout, 1);

    // Without an accessory nothing moves, whatever the stream says.
    GA_EADSessionController& session = GA_EADSessionController::sharedController();
    session.writeData("01"_hex);
    session.stream({}, StreamEvent::HasSpaceAvailable);
    session.stream({}, StreamEvent::HasBytesAvailable);
    EXPECT_EQ(session.unwrittenData(), "01"_hex);
    EXPECT_EQ(session.readData(0), std::nullopt);
}

TEST_F(ZezovBluetooth, ClassicFramesArePacedAndFragmentsCollected) {
    const Bytes& written = GA_EADSessionController::sharedController().unwrittenData();
    core.take(kC06Client);
    transport.sendBTv2Data(kAckCommand, false, "1122"_hex);
    EXPECT_THAT(written, IsEmpty());
    classic.performSelector_onBTv2OpenedSession();
    classic.sendBTv2Data("0102"_hex);
    EXPECT_EQ(written, "95 19 0A 1B 12 82 02 0102 EE"_hex);
    GA_EADSessionController::sharedController().closeSession();

    transport.sendBTv2Data(0x08, false, Bytes(233));
    for (const std::size_t size : {0, 108, 216, 274}) {
        EXPECT_EQ(written.size(), size);
        runFor(150ms);
    }

    const Bytes reply = concat(0x02, crc("09 00 0003 AABBCC"_hex), 0x03);
    for (const ByteView piece : {ByteView(reply).first(6), ByteView(reply).subspan(6)}) {
        classic.onRawBTv2DataReceived(concat(Bytes(8), piece, 0x00));
        runFor(249ms);
    }
    EXPECT_THAT(core.frames, IsEmpty());
    runFor(1ms);
    EXPECT_THAT(takeData(), ElementsAre("AABBCC"_hex));

    // A fragment whose length was damaged takes none of the frames collected behind it down.
    const Bytes damaged = concat(0x02, flipped(crc("09 00 0003 112233"_hex), 3, 4), 0x03);
    for (const ByteView piece : {ByteView(damaged), ByteView(reply).first(6), ByteView(reply).subspan(6)})
        classic.onRawBTv2DataReceived(concat(Bytes(8), piece, 0x00));
    runFor(250ms);
    EXPECT_THAT(takeData(), ElementsAre("AABBCC"_hex));

    classic.onRawBTv2DataReceived(Bytes(9));
    classic.onBTv2Error(0);
    EXPECT_THAT(core.events, ElementsAre("classic connected", "state 2", "classic error 2", "classic error 0"));
    EXPECT_FALSE(transport.isBTv2DeviceConnected());
}

}  // namespace
}  // namespace vantelo::zezov
