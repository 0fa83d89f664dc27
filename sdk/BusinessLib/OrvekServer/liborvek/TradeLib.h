#pragma once

#include "sdk/BusinessLib/OrvekServer/liborvek/Response.h"

// The trade side of the local key server: it opens what a reader sends under the work keys that it was issued.
// Requests are JSON texts, and no state outlives a call.
namespace vantelo::businesslib {

enum CardTag { kMagneticCard = 0, kChipCard = 1 };

// {"pin", "pin_key"} gives the clear PIN block, uninterpreted.
Answer orvek_trade_lib_get_pin(std::string_view request);
// {"device_sn", "card_tag", "card_data", "encrypt_key", "random"}, and perhaps "pin_key" and "pin", gives the
// card's fields. Card data that does not begin with the connection's random is a replay, and is refused.
Answer orvek_trade_lib_get_card_data(std::string_view request);
// {"pos_data"}: checks that the chip's feedback has the tags that are wanted of it.
Answer orvek_trade_lib_get_pos_ICcard_feedback(std::string_view request);

}  // namespace vantelo::businesslib
