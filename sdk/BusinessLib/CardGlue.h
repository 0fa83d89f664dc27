#pragma once

#include "sdk/BusinessLib/OrvekServer/libcomm/Json.h"
#include "sdk/BusinessLib/OrvekServer/liborvek/TradeLib.h"
#include "sdk/BusinessLib/ReaderFrame.h"
#include "sdk/BusinessLib/State.h"

// Reads a card through the reader, and hands the host its fields under the host's key in place of the work keys.
// Each function gives a reader frame or the JSON text of an answer, or nothing when it fails.
namespace vantelo::businesslib {

// What comes before the card data in the reply to a swipe.
inline constexpr std::size_t kSwipeHeaderSize = 5;

// {"trade_type", "amount", "time"}. Keeps the amount and the time for a chip's debit.
std::optional<Bytes> change_mpos_read_magcard(std::string_view params);
std::optional<std::string> change_server_lib_get_magcard_data(const ReaderReply& reply);
std::optional<std::string> change_server_lib_get_pin(const ReaderReply& reply);
// {"pin"}, for the models that have no keypad.
std::optional<std::string> answerPhonePin(std::string_view params);

// Both go by gICTradeStatus. The first debit's data is kept, and answered with the empty text.
std::optional<Bytes> change_mpos_read_iccard(std::string_view params);
std::optional<std::string> change_server_lib_get_iccard_data(const ReaderReply& reply);

// The same pair for a caller that keeps the step itself. Every refusal and every damaged frame is status "01".
std::optional<Bytes> change_mpos_read_iccard_zezov(std::string_view params, IcStep step);
std::optional<std::string> change_server_lib_get_iccard_data_zezov(ByteView frame, IcStep step);

// The pieces of the above, for the other ways of reading a card.
std::string cardStatus(const ReaderReply& reply);
std::string pinStatus(const ReaderReply& reply);
std::string debitStatus(const ReaderReply& reply);
bool hasSwipeData(const ReaderReply& reply);
// Nothing for an amount that is negative or beyond 12 digits of cents.
std::optional<std::uint64_t> centsOf(double yuan);
// The amount is 6 bytes of packed digits.
Bytes readCardBody(Bytes random, std::int64_t tradeId, int tradeType, ByteView amount);
// Keeps the request's "amount", in yuan; false when it is missing, negative or beyond 12 digits of cents.
bool keepAmount(const Json& request);
std::optional<Bytes> icDebitBody(IcStep step, std::string_view params);
// Which pair of chip routines answers: the variant takes -1 for a missing "card_tag", where the standard one fails.
enum class ChipGlue { Standard, Variant };
// The answer to a step that the reader did not refuse. The stash carries the first debit's data to the next step.
std::optional<std::string> icAnswer(IcStep step, ByteView data, Bytes& stash, ChipGlue glue);
// The answer to a chip card's read from the decoder's "data"; nothing when a field is missing or the PIN is damaged.
std::optional<std::string> chipCardAnswer(const Json& decoded, ChipGlue glue);
// The decoder's "data" for card data under the kept keys; absent when it refuses.
Json decodeCardData(CardTag tag, ByteView cardData);
// The six digits of an enciphered PIN block, or of the 8 bytes after the first 99 08 of a chip's reply. Empty for no
// block.
std::optional<std::string> decodePin(ByteView block);
std::optional<std::string> decodeChipPin(ByteView reply);

}  // namespace vantelo::businesslib
