#include "sandbox/cards/Card.h"

#include <algorithm>

#include "platform/core/Random.h"
#include "sandbox/wire/Ciphers.h"

namespace vantelo::sandbox {
namespace {

// EMV Book 2, 8.1.1: the recommended minimum set of data for an application cryptogram.
constexpr std::uint32_t kCryptogramTags[] = {0x9F02, 0x9F03, 0x9F1A, 0x95, 0x5F2A, 0x9A, 0x9C, 0x9F37, 0x82, 0x9F36};

Bytes packedDigits(std::string digits) {
    std::ranges::replace(digits, '=', 'D');
    return fromHex(digits.size() % 2 ? digits + 'F' : digits).value();
}

}  // namespace

std::string Card::track2() const {
    return pan + '=' + expiry + serviceCode + "0000058300";
}

std::string Card::track3() const {
    return isCredit ? "" : "99" + pan + "=1561560000000000001003000000010000" + expiry + "=0";
}

std::string Card::maskedPan(char mask) const {
    return pan.substr(0, 6) + std::string(pan.size() - 10, mask) + pan.substr(pan.size() - 4);
}

Tags Card::chipData() const {
    return {{0x57, packedDigits(track2())},
            {0x5A, packedDigits(pan)},
            {0x84, isCredit ? "A000000333010102"_hex : "A000000333010101"_hex},
            {0x5F24, packedDigits(expiry + "31")},
            {0x5F34, "01"_hex}};
}

Bytes Card::chipKey() const {
    const Bytes issuerMasterKey = "0123456789ABCDEF FEDCBA9876543210"_hex;
    return diversify(issuerMasterKey, packedDigits(pan.substr(pan.size() - 14) + "01"));
}

Tags Card::authorisationRequest(std::int64_t amountFen, const QDateTime& time, std::uint16_t currency) const {
    static std::uint16_t counter = 0;
    Tags tags = {
        {0x82, "7C00"_hex},
        {0x95, "0000040800"_hex},
        {0x9A, packedDigits(time.toString("yyMMdd").toStdString())},
        {0x9C, "00"_hex},
        {0x5F2A, packedDecimal(currency, 2)},
        {0x9F02, packedDecimal(amountFen, 6)},
        {0x9F03, Bytes(6)},
        {0x9F09, "0030"_hex},
        {0x9F10, "07010103A0A00001"_hex},
        {0x9F1A, "0156"_hex},
        {0x9F27, "80"_hex},
        {0x9F33, "E0F0C8"_hex},
        {0x9F34, "420300"_hex},
        {0x9F35, "22"_hex},
        {0x9F36, bigEndian(++counter, 2)},
        {0x9F37, Random::bytes(4).value()},
        {0x9F41, packedDecimal(counter, 4)},
    };
    tags.merge(chipData());
    tags[0x9F26] = cryptogram(tags);
    return tags;
}

Bytes Card::cryptogram(const Tags& tags) const {
    Bytes data;
    for (const std::uint32_t tag : kCryptogramTags)
        if (const auto found = tags.find(tag); found != tags.end()) append(data, found->second);
    return retailMac(chipKey(), data);
}

namespace cards {

const Card debitStripe{.label = "磁条借记卡", .pan = "6222000000007314820", .bankName = "工商银行", .bankCode = "ICBC"};
const Card debitChip{.label = "芯片借记卡",
                     .pan = "6217000000005829134",
                     .serviceCode = "220",
                     .bankName = "建设银行",
                     .bankCode = "CCB"};
const Card creditStripe{.label = "磁条信用卡",
                        .pan = "3568270000946209",
                        .pin = "",
                        .bankName = "中国银行",
                        .bankCode = "BOC",
                        .isCredit = true};
const Card creditChip{.label = "芯片信用卡",
                      .pan = "6225750000368155",
                      .serviceCode = "201",
                      .bankName = "招商银行",
                      .bankCode = "CMB",
                      .isCredit = true};

std::span<const Card* const> all() {
    static const Card* const wallet[] = {&debitChip, &debitStripe, &creditChip, &creditStripe};
    return wallet;
}

const Card* find(std::string_view pan) {
    const auto found = std::ranges::find(all(), pan, &Card::pan);
    return found == all().end() ? nullptr : *found;
}

}  // namespace cards
}  // namespace vantelo::sandbox
