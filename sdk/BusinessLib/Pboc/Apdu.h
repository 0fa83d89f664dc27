#pragma once

#include "sdk/BusinessLib/Pboc/Hooks.h"
#include "sdk/BusinessLib/Pboc/Tags.h"

// The card's commands (ISO 7816-4, EMV Book 3, 6.5). The reader resolves 61xx and 6Cxx.
namespace vantelo::businesslib::pboc {

// The most data that a command with Le can carry in the 255 bytes of an exchange.
inline constexpr std::size_t kMaxCommandData = 249;

enum class SelectMode { ByIdentifier = 0, ElementaryFile = 2, ByName = 4, NextByName = 5 };
enum class PinKind { Plaintext, Enciphered, Other };

// The reference control of GENERATE AC, and the kind of cryptogram in the two high bits of the CID.
namespace cryptogram {
inline constexpr std::uint8_t kAac = 0x00, kTc = 0x40, kArqc = 0x80, kKindBits = 0xC0, kWithCda = 0x10;
}

CardResponse iso7816_select_file(SelectMode mode, ByteView data);
CardResponse pboc_select_PSE(ByteView name);
CardResponse pboc_select_AID(ByteView aid);
CardResponse iso7816_read_record(std::uint8_t record, std::uint8_t reference);
CardResponse pboc_GPO_command(ByteView data);
CardResponse pboc_generate_AC(std::uint8_t referenceControl, ByteView data);
CardResponse iso7816_external_auth(ByteView data);
CardResponse iso7816_internal_auth(ByteView data);
CardResponse pboc_get_tagdata(ByteView tag);
CardResponse iso7816_get_challenge(std::uint8_t expectedLength);
CardResponse iso7816_verify_pin(PinKind kind, ByteView block);
CardResponse pboc_script_command(ByteView command);
CardResponse iso7816_read_binary(std::uint8_t p1, std::uint8_t p2, std::uint8_t expectedLength);
CardResponse iso7816_write_binary(std::uint8_t p1, std::uint8_t p2, ByteView data);
CardResponse pboc_put_tagdata(ByteView tag, ByteView data);
CardResponse iso7816_put_record(std::uint8_t p1, std::uint8_t p2, ByteView data);
CardResponse iso7816_create_file(std::uint8_t p1, std::uint8_t p2, ByteView data);
CardResponse iso7816_del_file(ByteView data);
CardResponse iso7816_pin_operate(std::uint8_t p2, ByteView data);

// Short file identifiers: EMV's own files come first, then those of payment systems and issuers.
inline constexpr std::uint8_t kLastEmvSfi = 10, kLastSfi = 30;

// READ RECORD's reference to a file by its short identifier.
constexpr std::uint8_t recordReference(std::uint8_t sfi) {
    return sfi << 3 | 0x04;
}

class DataElement;
// Stores the value of a GET DATA answer that is the element's own. False for any other answer.
bool takeElement(DataElement& element, const CardResponse& response);
// GET DATA for the element.
bool fetchElement(DataElement& element);

}  // namespace vantelo::businesslib::pboc
