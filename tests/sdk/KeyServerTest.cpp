#include <gmock/gmock.h>

#include "sandbox/readers/library/DemoKeys.h"
#include "sandbox/wire/Ciphers.h"
#include "sandbox/wire/Tlv.h"
#include "sdk/BusinessLib/CardPackage.h"
#include "sdk/BusinessLib/ConnectGlue.h"
#include "sdk/BusinessLib/Host.h"
#include "sdk/BusinessLib/OrvekServer/liborvek/KeyServer.h"
#include "sdk/BusinessLib/OrvekServer/liborvek/TagTables.h"
#include "sdk/BusinessLib/OrvekServer/liborvek/TrackData.h"
#include "sdk/BusinessLib/OrvekServer/liborvek/TradeLib.h"
#include "sdk/BusinessLib/Pboc/Hooks.h"
#include "sdk/PlatformHost.h"

namespace vantelo::businesslib {
namespace {

using sandbox::diversify;
using sandbox::encryptEcb;
using sandbox::library::demoKeys;

constexpr char kSerial[] = "04110102030405060708";

Bytes readersKey(const Bytes& root) {
    return diversify(root, "0102030405060708"_hex);
}

std::string request(std::initializer_list<Json::Member> members) {
    Json all = Json::object({{"device_sn", kSerial}});
    for (const auto& [key, value] : members) all.set(key, value);
    return c_json_to_string(all);
}

Answer failure(int status, const std::string& message) {
    return {status, R"({"status":"0)" + std::to_string(status) + R"(","msg":")" + message + R"(","data":null})"};
}

class KeyServer : public testing::Test {
protected:
    KeyServer() { sdk::installPlatformHost(); }
};

TEST_F(KeyServer, AnswersNothingUntilItsFirstAndOnlyInit) {
    EXPECT_EQ(orvek_server_lib_init(R"({"root_auth_key":"00"})"), 2);
    EXPECT_EQ(orvek_server_lib_get_random(R"({"random_num":8})"), failure(2, "random number from server"));
    EXPECT_EQ(orvek_server_lib_update_Wkey(request({})), failure(2, "download WK from server"));
    EXPECT_EQ(orvek_server_lib_create_keys(request({})),
              (Answer{1, R"({"auth_key":null,"app_key":null,"master_key":null,"tmkey":null})"}));

    change_server_lib_init();
    EXPECT_EQ(orvek_server_lib_init(R"({"root_auth_key":"","root_master_key":"","root_app_key":"","root_tmk_key":""})"),
              0);
    const std::string cryptogram = toHex(encryptEcb(readersKey(demoKeys().rootMaster), "1122334455 800000"_hex));
    EXPECT_EQ(orvek_server_lib_extern_auth(request({{"random", "1122334455"}})).value,
              R"({"status":"00","msg":"extern auth from server ","data":{"encrypted_data":")" + cryptogram + R"("}})");
}

TEST_F(KeyServer, RefusesFieldsOfOddOrExcessiveLength) {
    change_server_lib_init();
    for (const std::string& serial : {std::string("123"), std::string(42, '1')}) {
        const std::string fields = request(
            {{"device_sn", serial}, {"random", "11"}, {"pos_random", "11"}, {"encrypt_data", std::string(32, '1')}});
        EXPECT_EQ(orvek_server_lib_extern_auth(fields), failure(2, "para err"));
        EXPECT_EQ(orvek_server_lib_device_auth(fields), failure(2, "para err"));
        EXPECT_EQ(orvek_server_lib_update_Wkey(fields), failure(2, "download WK from server"));
        EXPECT_EQ(orvek_server_lib_create_keys(fields).code, 2);
        EXPECT_EQ(orvek_server_lib_update_Securekey(fields),
                  (Answer{2, R"({"auth_key":"","app_key":"","master_key":""})"}));
    }
    EXPECT_EQ(orvek_server_lib_device_auth(request({{"random", "11"}, {"encrypt_data", "11"}})).code, 2);
    for (const int count : {0, -1, 128})
        EXPECT_EQ(orvek_server_lib_get_random(request({{"random_num", count}})).code, 2);
}

// Without random bytes from its host, the library draws nothing in their place: no challenge, no work key, no card
// package and no kernel's unpredictable number.
TEST_F(KeyServer, WithoutRandomBytesDrawsNothingInTheirPlace) {
    change_server_lib_init();
    host().randomBytes = [](std::size_t) { return std::nullopt; };
    EXPECT_EQ(orvek_server_lib_get_random(request({{"random_num", 8}})), failure(1, "random number from server"));
    EXPECT_EQ(orvek_server_lib_update_Wkey(request({})), failure(1, "download WK from server"));
    EXPECT_FALSE(businesslibserver_encrypt_data(Bytes(16, 0x11), "6217000000005829134"));
    EXPECT_FALSE(pboc::pboc_get_random(4));
    sdk::installPlatformHost();
    EXPECT_TRUE(businesslibserver_encrypt_data(Bytes(16, 0x11), "6217000000005829134"));
}

TEST_F(KeyServer, ExtendedReaderProvesItselfWithTheRandomInItsSecondBlock) {
    change_server_lib_init();
    const Bytes random = "A1A2A3A4A5A6A7A8"_hex;
    const std::string proof =
        toHex(encryptEcb(diversify(readersKey(demoKeys().rootAuth), random), concat(Bytes(8), random)));
    const std::string fields = request({{"random", toHex(random)}, {"encrypted_data", proof}, {"encrypt_data", proof}});
    EXPECT_EQ(ex_orvek_server_lib_device_auth(fields), failure(0, "device active status from server"));
    EXPECT_EQ(orvek_server_lib_device_auth(fields), failure(1, "device active fail"));
}

TEST_F(KeyServer, DerivesAReadersKeysForTheFactoryAndForAnUpdate) {
    change_server_lib_init();
    const Bytes deployKey = "c71f0e9b3a6d52c8f4e0b1a97d3c6e25"_hex, random = "A1A2A3A4A5A6A7A8"_hex;
    const Bytes sessionKey = diversify("6D2B9A40E7C1F583B06A4D92C75E183A"_hex, random);
    const Json clear = c_json_parse(orvek_server_lib_create_keys(request({{"is_encrypt", 0}})).value);
    const Json wrapped = c_json_parse(orvek_server_lib_create_keys(request({{"is_encrypt", 1}})).value);
    const Json update = c_json_parse(orvek_server_lib_update_Securekey(request({{"pos_random", toHex(random)}})).value);
    const auto checkValue = [](const Bytes& key) { return toHex(encryptEcb(key, Bytes(8))).substr(0, 8); };

    for (const auto& [name, root] : {std::pair{"auth_key", demoKeys().rootAuth},
                                     {"app_key", demoKeys().rootApp},
                                     {"master_key", demoKeys().rootMaster}}) {
        const Bytes key = readersKey(root);
        EXPECT_EQ(clear.text(name), toHex(key) + checkValue(key));
        EXPECT_EQ(wrapped.text(name), toHex(encryptEcb(deployKey, key)) + checkValue(key));
        EXPECT_EQ(update.bytes(name), encryptEcb(sessionKey, key));
    }
    const Bytes lastTmk = readersKey(demoKeys().rootTmks.back());
    EXPECT_EQ(clear.text("tmkey").value().substr(360), toHex(lastTmk) + checkValue(lastTmk));
}

class CardDecoding : public KeyServer {
protected:
    const Bytes key = "00112233445566778899AABBCCDDEEFF"_hex;

    Bytes trackBlock(const Bytes& tracks, const Bytes& random = "A1A2A3A4A5A6"_hex) const {
        return encryptEcb(key, sandbox::padded(concat(random, Bytes(22), tracks)));
    }
    // Every wanted tag at its least length, with the given ones changed; an empty value leaves its tag out.
    Bytes chipData(const sandbox::Tags& changes) const {
        sandbox::Tags tags = changes;
        tags.insert({{0x57, trackBlock("6222001234567890D49123B0"_hex)}, {0x99, {}}});
        Bytes data = "02"_hex;
        for (const std::uint32_t tag : findPbocGroup(2, 2)->requestTags) {
            const Bytes value = tags.contains(tag) ? tags[tag] : Bytes(GetTagLenRange(tag)->min);
            if (!value.empty()) append(data, sandbox::tlv(tag, value));
        }
        return data;
    }
    Answer decode(int cardTag, const Bytes& data, const char* serial = kSerial) const {
        return orvek_trade_lib_get_card_data(request({{"device_sn", serial},
                                                      {"card_tag", cardTag},
                                                      {"card_data", toHex(data)},
                                                      {"encrypt_key", toHex(key)},
                                                      {"random", "A1A2A3A4A5A6A7A8"}}));
    }
};

TEST_F(CardDecoding, NamesWhatIsWrongWithTheCardData) {
    const Bytes track = "6222001234567890D4912F3B"_hex, longTrack = concat("6222D0"_hex, Bytes(21, 0x11), "3B"_hex);
    const std::string missing = "ICCard trade from server, tag not found in the PBOC group ";
    const std::pair<Answer, Answer> cases[] = {
        {decode(2, trackBlock(track)), failure(2, "card trade from server")},
        {decode(0, trackBlock(track), "041100000000001"), failure(2, "card trade from server")},
        {decode(0, trackBlock(track, Bytes(6))), failure(1, "Mag Card trade from server, Random error")},
        {decode(0, trackBlock("62223B"_hex)), failure(1, "Mag Card trade from server, magcard error")},
        {decode(0, trackBlock(longTrack)), failure(1, "Mag Card trade from server, magcard error")},
        {decode(1, {}), failure(1, missing)},
        {decode(1, chipData({{0x9F41, {}}})), failure(1, missing)},
        {decode(1, chipData({{0x9F26, Bytes(7)}})), failure(1, missing)},
        {decode(1, chipData({{0x57, trackBlock(track, Bytes(6))}})),
         failure(1, "ICCard trade from server, Random error")},
        {decode(1, chipData({{0x57, trackBlock(longTrack)}})), failure(1, "IC Card trade from server, magcard error")},
    };
    for (const auto& [answer, expected] : cases) EXPECT_EQ(answer.value, expected.value);
}

TEST_F(CardDecoding, ChipTrackNeedNotBeWholeBlocks) {
    const Bytes block = concat(trackBlock("6222001234567890D4912F3B"_hex), "01020304"_hex);
    const Json card = c_json_parse(decode(1, chipData({{0x57, block}, {0x5A, "6222001234567890"_hex}})).value)["data"];
    EXPECT_THAT(card.text("track2_data").value(), testing::StartsWith(";6222001234567890=4912?"));
    EXPECT_EQ(card.text("pay_bank"), toHex(asBytes("中信银行借记卡")));
    EXPECT_EQ(card.text("pin"), "");
}

TEST_F(CardDecoding, TrackThreeFollowsTheBoundaryOnlyIfItBeginsWith99) {
    const Tracks stripe = parse_track_data(TrackMode::Stripe, "123D43F3B9912D3F3B9977").value();
    EXPECT_EQ(stripe.track2, "123D43");
    EXPECT_EQ(stripe.track3, "9912D3");
    EXPECT_EQ(parse_track_data(TrackMode::Stripe, "123D433B9812").value().track3, "");
    const Tracks chip = parse_track_data(TrackMode::Chip, "1ACDE2FF3B99").value();
    EXPECT_EQ(chip.track2, ";1:<=>2?\x02");
    EXPECT_EQ(chip.track3, ";99?\x04");
}

TEST_F(CardDecoding, FeedbackIsMeasuredOrRefused) {
    EXPECT_EQ(orvek_trade_lib_get_pos_ICcard_feedback(R"({"pos_data":"009F270140"})").value,
              R"({"status":"00","msg":"response from server","data":{"recv_size":5}})");
    EXPECT_EQ(orvek_trade_lib_get_pos_ICcard_feedback(R"({"pos_data":"009"})").code, 2);
}

}  // namespace
}  // namespace vantelo::businesslib
