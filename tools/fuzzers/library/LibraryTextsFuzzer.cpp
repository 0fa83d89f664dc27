#include "platform/core/QtBytes.h"
#include "sdk/BusinessLib/Dispatcher.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/Base64.h"
#include "sdk/BusinessLib/OrvekServer/liborvek/KeyServer.h"
#include "sdk/BusinessLib/OrvekServer/liborvek/TradeLib.h"
#include "sdk/Orvek.h"
#include "tools/fuzzers/Fuzzer.h"

// What a host can pass: the same text as every request's parameters, as a package and as Base64.
namespace vantelo::fuzz {

using namespace businesslib;

std::vector<Bytes> seeds() {
    const std::string key = R"("00112233445566778899AABBCCDDEEFF")";
    const std::string texts[] = {
        R"({"trade_type":1,"amount":12.34,"time":"260615100000","bank_data":"00","pin":"123456"})",
        R"({"device_sn":"04110000000100000000","random_num":8,"pin_key_request":17,"pos_random":"11","pos_data":"0095"})",
        R"({"device_sn":"0411000000010000","card_tag":0,"random":"11","card_data":"0011223344556677","pin":"00",)"
        R"("encrypt_data":)" +
            key + R"(,"encrypt_key":)" + key + R"(,"pin_key":)" + key + "}",
        "00112233445566778899AABBCCDDEEFF", "Zm9vYg=="};
    std::vector<Bytes> all;
    for (const std::string& text : texts) all.push_back(toBytes(asBytes(text)));
    return all;
}

void run(ByteView input) {
    static auto* orvek = new sdk::Orvek(ENCRYPT_TYPE_FIXED_KEY, "");
    const std::string_view text = asText(input);
    state().gdevice = input.size() % 7;
    for (int type = MSG_TYPE_GET_DEVICE_INFO; type <= MSG_TYPE_FIRMWARE_INFO; ++type) businesslib_request(type, text);
    for (const auto operation :
         {orvek_server_lib_extern_auth, orvek_server_lib_device_auth, orvek_server_lib_create_keys,
          orvek_server_lib_update_Securekey, orvek_trade_lib_get_pin, orvek_trade_lib_get_card_data,
          orvek_trade_lib_get_pos_ICcard_feedback})
        operation(text);
    orvek->decryptData(toQString(text), toQString(text));
    orvek->decryptData(hexText(input));
    Decode_Base64(text);
}

}  // namespace vantelo::fuzz
