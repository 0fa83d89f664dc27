#include "sdk/BusinessLib/Pboc/Defaults.h"

#include "sdk/BusinessLib/Pboc/Hooks.h"
#include "sdk/BusinessLib/Pboc/Numbers.h"

namespace vantelo::businesslib::pboc {
namespace {

// The transaction type (9C) of each category.
constexpr std::uint8_t TRANS_TYPE_VALUE[] = {0x01, 0x00, 0x00, 0x09};
// Manual entry, stripe and contacts; online PIN; no offline data authentication.
constexpr std::uint8_t kCapabilities[] = {0xE0, 0x40, 0x00};

struct Default {
    Tag tag;
    Bytes value;
};

std::vector<Default> terminalDefaults() {
    constexpr auto category = static_cast<std::uint8_t>(Category::Goods);
    return {
        {0x9F01, "00 00 00 00 00 01"_hex},  // Acquirer
        {tag::kCapabilities, toBytes(kCapabilities)},
        {tag::kAdditionalCapabilities, "60 00 F0 F0 01"_hex},
        {0x9F1E, "11 22 33 44 55 66 77 88"_hex},        // Interface device
        {0x9F1C, "11 22 33 44 55 66 77 88"_hex},        // Terminal
        {0x9F15, "00 01"_hex},                          // Merchant category
        {0x9F16, toBytes(asBytes("000000000000001"))},  // Merchant
        {0x9F4E, toBytes(asBytes("Vantelo"))},          // Merchant name
        {tag::kTerminalCountry, "01 56"_hex},
        {tag::kTerminalType, {0x22}},  // Attended, offline with online capability
        {tag::kTerminalVersion, "00 8C"_hex},
        {tag::kCurrency, "01 56"_hex},
        {0x5F36, {2}},          // Its exponent
        {0x9F3C, "01 56"_hex},  // Reference currency
        {0x9F3D, {2}},          // Its exponent
        {slot::kTacDenial, Bytes(5)},
        {slot::kTacOnline, Bytes(5)},
        {slot::kTacDefault, Bytes(5)},
        {slot::kCategory, {category}},
        {tag::kTransactionType, {TRANS_TYPE_VALUE[category]}},
        {tag::kCashLimit, "00 00 00 00 40 00"_hex},
        // The action codes of low-value payments and four options, which are configuration that no step reads.
        {slot::at(121), "7C 70 B8 08 00"_hex},
        {slot::at(122), Bytes(5)},
        {slot::at(123), "7C 70 B8 08 00"_hex},
        {slot::at(124), {0x32}},
        {slot::at(126), {0}},
        {slot::at(128), {0}},
        {slot::at(129), {1}},
        {slot::kDefaultDdolAllowed, {1}},
        {slot::kForcedOnline, {1}},
        {slot::kMaximumTarget, {0}},
        {slot::kTarget, {0}},
        {slot::kDefaultDdol, "9F37 04"_hex},
        {slot::kDefaultTdol, "9F02 06 5F2A 02 9A 03 9C 01 95 05 9F37 04"_hex},
        {0x9F41, "00 00 00 01"_hex},  // Sequence counter
        {0x9F03, Bytes(6)},           // Other amount
        {tag::kCvmResults, "3F 00 00"_hex},
        {0x9F39, {0x05}},  // Entry mode
        {0x9F7A, {0}},     // Electronic cash support
        {tag::kIssuerAuthenticationData, {}},
        {0x9F53, {0x52}},  // Transaction category code
        {slot::kIdVerification, {0}},
    };
}

std::vector<Default> applicationDefaults() {
    return {
        {tag::kTerminalAid, "A0 00 00 03 33 01 01"_hex},
        {tag::kTerminalVersion, "00 20"_hex},
        {tag::kTacDefault, "CC 00 00 00 00"_hex},
        {tag::kTacOnline, "CC 00 00 00 00"_hex},
        {tag::kFloorLimit, "00 10 00 00"_hex},
        {tag::kThreshold, "00 04 00 00"_hex},
        {tag::kMaximumTarget, {50}},
        {tag::kTarget, {20}},
        {tag::kOnlinePin, {1}},
    };
}

void load(DataRecord& record, const std::vector<Default>& defaults) {
    record.clear();
    for (const auto& [tag, value] : defaults) record[tag].set(value);
}

}  // namespace

void pboc_term_data_init(DataRecord& terminfo) {
    load(terminfo, terminalDefaults());
}

void pboc_read_aid_param(ParameterTable& list) {
    DataRecord AID_PARAM_DATA_TABLE(TERM_AID_TABLE);
    load(AID_PARAM_DATA_TABLE, applicationDefaults());
    list.apply(TableOperation::Clear, {}, 0, {});
    list.apply(TableOperation::Add, {}, 0, AID_PARAM_DATA_TABLE.image());
}

bool trans_init(Kernel& k) {
    k.cardinfo.clear();
    k.sys_val = {.term_amtauth_bin = EMVBcdToU32(k.terminfo[tag::kAmount].value())};
    for (const Tag stale : {tag::kResponseCode, tag::kTerminalAid, tag::kPinData, tag::kIssuerAuthenticationData,
                            tag::kScriptBefore, tag::kScriptAfter, tag::kTcHash})
        k.terminfo[stale].clear();
    k.terminfo[tag::kCapabilities].set(kCapabilities);
    k.terminfo[tag::kTvr].set(Bytes(5));
    k.terminfo[tag::kTsi].set(Bytes(2));
    k.set(tvr::kMerchantForcedOnline);  // This terminal approves nothing offline.
    const std::optional<Bytes> unpredictable = pboc_get_random(4);
    if (unpredictable) k.terminfo[tag::kUnpredictableNumber].set(*unpredictable);
    return unpredictable.has_value();
}

}  // namespace vantelo::businesslib::pboc
