#include "sandbox/cards/ChipCard.h"

#include <algorithm>
#include <utility>

#include "platform/core/ByteReader.h"
#include "platform/core/Random.h"
#include "sandbox/wire/WireSecrets.h"

namespace vantelo::sandbox {
namespace {

enum StatusWord : std::uint16_t {
    kOk = 0x9000,
    kResponseWaits = 0x6100,
    kBlocked = 0x6283,
    kAuthenticationFailed = 0x6300,
    kTriesLeft = 0x63C0,
    kWrongLength = 0x6700,
    kPinBlocked = 0x6983,
    kOutOfTurn = 0x6985,
    kWrongMac = 0x6988,
    kFileNotFound = 0x6A82,
    kRecordNotFound = 0x6A83,
    kDataNotFound = 0x6A88,
    kWrongLe = 0x6C00,
    kUnknownInstruction = 0x6D00,
};

constexpr std::uint32_t kAtc = 0x9F36, kLastOnlineAtc = 0x9F13, kPinTries = 0x9F17;
constexpr std::uint8_t kAac = 0x00, kTc = 0x40, kArqc = 0x80, kWithCda = 0x10;
constexpr std::uint8_t kPinTryLimit = 3;
constexpr std::string_view kDirectoryName = "1PAY.SYS.DDF01", kLabel = "SANDBOX";
constexpr std::uint8_t kPdol[] = {0x9F, 0x7A, 0x01, 0x9F, 0x02, 0x06, 0x5F, 0x2A, 0x02};
constexpr std::uint8_t kIssuerApplicationData[] = {0x07, 0x01, 0x01, 0x03, 0xA0, 0xA0, 0x00, 0x01};

Bytes reply(std::uint16_t status, ByteView data = {}) {
    return concat(data, bigEndian(status, 2));
}

// The values that a terminal sent for a data object list; nothing unless they are just what it asks for.
std::optional<Tags> splitByList(ByteView list, ByteView data) {
    Tags values;
    ByteReader in(data);
    for (ByteReader entries(list); !entries.atEnd();) {
        std::uint32_t tag = entries.u8();
        if ((tag & 0x1F) == 0x1F) tag = tag << 8 | entries.u8();
        values[tag] = in.bytes(entries.u8());
    }
    return in.ok() && in.atEnd() ? std::optional(values) : std::nullopt;
}

Bytes description(const ChipApplication& application) {
    return concat(tlv(0x50, asBytes(kLabel)), application.priority ? tlv(0x87, {&application.priority, 1}) : Bytes());
}

Bytes fci(ByteView name, ByteView proprietary) {
    return tlv(0x6F, concat(tlv(0x84, name), tlv(0xA5, proprietary)));
}

Bytes dynamicSignature(const RsaKey& key, ByteView moreDynamicData, ByteView terminalData) {
    const Bytes dynamicData = concat(8, Random::bytes(8).value(), moreDynamicData);
    return key.sign(concat(0x05, 0x01, dynamicData.size(), dynamicData), terminalData);
}

}  // namespace

ChipCard::ChipCard(const Card& card, ChipProfile profile)
    : registers{{kAtc, Bytes(2)}, {kLastOnlineAtc, Bytes(2)}, {kPinTries, {kPinTryLimit}}},
      card_(card),
      profile_(std::move(profile)),
      issuer_(card) {
    personalise();
}

void ChipCard::personalise() {
    Tags own = card_.chipData();
    if (profile_.applications.empty()) profile_.applications = {{own.at(0x84), 1}};
    const Bytes cdol = "9F02 06 9F03 06 9F1A 02 95 05 5F2A 02 9A 03 9C 01 9F37 04"_hex;
    data_ = profile_.data;
    data_.insert({{0x57, own[0x57]},
                  {0x5A, own[0x5A]},
                  {0x5F24, own[0x5F24]},
                  {0x5F34, own[0x5F34]},
                  {0x5F25, "200101"_hex},
                  {0x5F28, "0156"_hex},
                  {0x8C, cdol},
                  {0x8D, concat("8A 02"_hex, cdol)},
                  {0x8E, "00000000 00000000 4203 1E03 1F00"_hex},  // Online PIN, else signature, else nothing.
                  {0x9F07, "FF00"_hex},
                  {0x9F08, "0020"_hex},
                  {0x9F42, "0156"_hex},
                  {0x9F49, "9F37 04"_hex},
                  {0x9F4A, "82"_hex}});

    Bytes signedRecord;
    for (const auto& [tag, value] : data_)
        if (!value.empty()) append(signedRecord, tlv(tag, value));
    std::vector<Bytes> unsignedRecords = {tlv(0x5F20, asBytes(card_.holder))};
    const Bytes staticData = concat(signedRecord, data_[0x9F4A].empty() ? Bytes() : aip());
    for (const auto& [tag, value] : issuer_.certify(profile_, staticData)) unsignedRecords.push_back(tlv(tag, value));
    files_ = {{signedRecord}, unsignedRecords};
}

// Cardholder verification, terminal risk management and issuer authentication, and the profile's method.
Bytes ChipCard::aip() const {
    constexpr std::uint8_t kMethodBits[] = {0x00, 0x40, 0x20, 0x21};
    return concat(0x1C | kMethodBits[static_cast<int>(profile_.authentication)], 0x00);
}

Bytes ChipCard::afl() const {
    return concat("08 01 01 01 10 01"_hex, files_[1].size(), 0x00);
}

Bytes ChipCard::respond(ByteView command) {
    commands.push_back(toBytes(command));
    return profile_.speaksT0 ? respondByT0(command) : carryOut(command);
}

// Data goes one way in an exchange, and the terminal must have asked for its exact length.
Bytes ChipCard::respondByT0(ByteView command) {
    constexpr std::size_t kHeaderBytes = 5, kStatusBytes = 2;
    const Bytes held = std::exchange(heldResponse_, {});
    const Bytes response = !held.empty() && startsWith(command, "00 C0 00 00"_hex) ? held : carryOut(command);
    if (response.size() <= kStatusBytes) return response;
    const std::uint8_t length = response.size() - kStatusBytes;
    if (command.size() == kHeaderBytes) return command.back() == length ? response : reply(kWrongLe | length);
    heldResponse_ = response;
    return reply(kResponseWaits | length);
}

Bytes ChipCard::carryOut(ByteView command) {
    Bytes response = dispatch(command);
    if (tamper) tamper(command, response);
    return response;
}

Bytes ChipCard::dispatch(ByteView apdu) {
    using enum Phase;
    static constexpr struct {
        std::uint16_t classAndInstruction;
        Phase earliest, latest;
        Bytes (ChipCard::*run)(const Command&);
    } kInstructions[] = {
        {0x00A4, Idle, Completed, &ChipCard::select},
        {0x00B2, InDirectory, Completed, &ChipCard::readRecord},
        {0x80A8, Selected, Selected, &ChipCard::getProcessingOptions},
        {0x80CA, Selected, Completed, &ChipCard::getData},
        {0x0084, Initiated, Initiated, &ChipCard::getChallenge},
        {0x0020, Initiated, Initiated, &ChipCard::verify},
        {0x0088, Initiated, Initiated, &ChipCard::internalAuthenticate},
        {0x80AE, Initiated, AwaitingIssuer, &ChipCard::generateAc},
        {0x0082, AwaitingIssuer, AwaitingIssuer, &ChipCard::externalAuthenticate},
        {0x04DA, AwaitingIssuer, Completed, &ChipCard::putData},
        {0x8424, AwaitingIssuer, Completed, &ChipCard::unblockPin},
    };
    ByteReader in(apdu);
    const std::uint16_t classAndInstruction = in.u16();
    const Command command{in.u8(), in.u8(), in.remaining() > 1 ? in.take(in.u8()) : ByteView(), apdu};
    if (!in.ok() || in.remaining() > 1) return reply(kWrongLength);
    for (const auto& instruction : kInstructions) {
        if (instruction.classAndInstruction != classAndInstruction) continue;
        const bool isInTurn = phase_ >= instruction.earliest && phase_ <= instruction.latest;
        return isInTurn ? (this->*instruction.run)(command) : reply(kOutOfTurn);
    }
    return reply(kUnknownInstruction);
}

Bytes ChipCard::select(const Command& command) {
    phase_ = Phase::Idle;
    if (profile_.hasDirectory && asText(command.data) == kDirectoryName) {
        phase_ = Phase::InDirectory;
        return reply(kOk, fci(command.data, "88 01 01"_hex));
    }
    if (command.p2 != 0x02) nextOccurrence_ = 0;
    while (nextOccurrence_ < profile_.applications.size()) {
        const ChipApplication& application = profile_.applications[nextOccurrence_++];
        if (!startsWith(application.aid, command.data)) continue;
        if (!application.isBlocked) phase_ = Phase::Selected;
        return reply(application.isBlocked ? kBlocked : kOk,
                     fci(application.aid, concat(description(application), tlv(0x9F38, kPdol))));
    }
    return reply(kFileNotFound);
}

Bytes ChipCard::readRecord(const Command& command) {
    const std::size_t file = (command.p2 >> 3) - 1, record = command.p1 - 1;
    if (phase_ == Phase::InDirectory) {
        if (file != 0) return reply(kFileNotFound);
        if (record >= profile_.applications.size()) return reply(kRecordNotFound);
        const ChipApplication& application = profile_.applications[record];
        return reply(kOk, tlv(0x70, tlv(0x61, concat(tlv(0x4F, application.aid), description(application)))));
    }
    if (file >= files_.size()) return reply(kFileNotFound);
    return record < files_[file].size() ? reply(kOk, tlv(0x70, files_[file][record])) : reply(kRecordNotFound);
}

Bytes ChipCard::getProcessingOptions(const Command& command) {
    Tags objects = parseTags(command.data).value_or(Tags());
    if (!splitByList(kPdol, objects[0x83])) return reply(kWrongLength);
    registers[kAtc] = bigEndian(ByteReader(registers[kAtc]).u16() + 1, 2);
    phase_ = Phase::Initiated;
    dialogue_ = objects[0x83];
    issuerRefused_ = false;
    return reply(kOk, profile_.usesTemplates ? tlv(0x77, concat(tlv(0x82, aip()), tlv(0x94, afl())))
                                             : tlv(0x80, concat(aip(), afl())));
}

Bytes ChipCard::getData(const Command& command) {
    const auto found = registers.find(command.p1 << 8 | command.p2);
    return found == registers.end() ? reply(kDataNotFound) : reply(kOk, tlv(found->first, found->second));
}

Bytes ChipCard::getChallenge(const Command&) {
    challenge_ = Random::bytes(8).value();
    WireSecrets::note(challenge_);
    return reply(kOk, challenge_);
}

// EMV Book 2, 7.2. A challenge serves once.
Bytes ChipCard::decipherPinBlock(ByteView enciphered) {
    const Bytes clear = profile_.pinKey().applyPrivate(enciphered);
    ByteReader in(clear);
    const std::uint8_t header = in.u8();
    const Bytes block = in.bytes(8);
    return header == 0x7F && in.bytes(8) == std::exchange(challenge_, {}) ? block : Bytes();
}

Bytes ChipCard::verify(const Command& command) {
    std::uint8_t& tries = registers[kPinTries].at(0);
    if (tries == 0) return reply(kPinBlocked);
    const std::string block = toHex(command.p2 == 0x88 ? decipherPinBlock(command.data) : toBytes(command.data));
    const std::string& pin = card_.pin;
    if (block != toHex(concat(0x20 + pin.size())) + pin + std::string(14 - pin.size(), 'F'))
        return reply(kTriesLeft | --tries);
    tries = kPinTryLimit;
    return reply(kOk);
}

Bytes ChipCard::internalAuthenticate(const Command& command) {
    if (profile_.authentication < ChipProfile::Authentication::Dda) return reply(kUnknownInstruction);
    const Bytes signature = dynamicSignature(profile_.iccKey(), {}, command.data);
    return reply(kOk, profile_.usesTemplates ? tlv(0x77, tlv(0x9F4B, signature)) : tlv(0x80, signature));
}

// EMV Book 2, 6.6.1. The proprietary object is there because the hash covers whatever a card answers.
Bytes ChipCard::signedCryptogram(std::uint8_t cid, const Tags& terminalData, ByteView cryptogram) const {
    const Bytes before = concat(tlv(0x9F27, {&cid, 1}), tlv(kAtc, registers.at(kAtc)));
    const Bytes after = concat(tlv(0x9F10, kIssuerApplicationData), tlv(0xDF4B, "01"_hex));
    const Bytes hash = sha1(concat(dialogue_, before, after));
    const Bytes number = terminalData.contains(0x9F37) ? terminalData.at(0x9F37) : Bytes();
    const Bytes signature = dynamicSignature(profile_.iccKey(), concat(cid, cryptogram, hash), number);
    return tlv(0x77, concat(before, tlv(0x9F4B, signature), after));
}

Bytes ChipCard::generateAc(const Command& command) {
    const bool isFirst = phase_ == Phase::Initiated;
    auto values = splitByList(data_[isFirst ? 0x8C : 0x8D], command.data);
    const std::uint8_t asked = command.p1 & (kTc | kArqc);
    if (!values) return reply(kWrongLength);
    if (!isFirst && asked == kArqc) return reply(kOutOfTurn);

    const std::uint8_t cid = declines || issuerRefused_ ? kAac : asked;
    const Bytes atc = registers[kAtc];
    values->insert({{0x82, aip()}, {kAtc, atc}});
    const Bytes cryptogram = card_.cryptogram(*values);
    append(dialogue_, command.data);
    phase_ = cid == kArqc ? Phase::AwaitingIssuer : Phase::Completed;
    if (isFirst) arqc_ = cryptogram;
    if (!isFirst && cid == kTc) registers[kLastOnlineAtc] = atc;

    if (command.p1 & kWithCda && cid != kAac) return reply(kOk, signedCryptogram(cid, *values, cryptogram));
    if (!profile_.usesTemplates) return reply(kOk, tlv(0x80, concat(cid, atc, cryptogram, kIssuerApplicationData)));
    return reply(kOk, tlv(0x77, concat(tlv(0x9F27, {&cid, 1}), tlv(kAtc, atc), tlv(0x9F26, cryptogram),
                                       tlv(0x9F10, kIssuerApplicationData))));
}

Bytes ChipCard::externalAuthenticate(const Command& command) {
    if (command.data.size() != 10) return reply(kWrongLength);
    if (toBytes(command.data) != issuer_.authenticationData(arqc_, command.data.last(2))) issuerRefused_ = true;
    return reply(issuerRefused_ ? kAuthenticationFailed : kOk);
}

std::optional<ByteView> ChipCard::scriptData(const Command& command) const {
    constexpr std::size_t kMac = ChipIssuer::kMacBytes;
    if (command.data.size() < kMac) return std::nullopt;
    const Bytes mac = issuer_.scriptMac(command.whole.first(command.whole.size() - kMac), registers.at(kAtc), arqc_);
    if (toBytes(command.data.last(kMac)) != mac) return std::nullopt;
    return command.data.first(command.data.size() - kMac);
}

Bytes ChipCard::putData(const Command& command) {
    const auto value = scriptData(command);
    const auto found = registers.find(command.p1 << 8 | command.p2);
    if (!value || found == registers.end()) return reply(value ? kDataNotFound : kWrongMac);
    if (value->size() != found->second.size()) return reply(kWrongLength);
    found->second = toBytes(*value);
    return reply(kOk);
}

Bytes ChipCard::unblockPin(const Command& command) {
    if (!scriptData(command)) return reply(kWrongMac);
    registers[kPinTries] = {kPinTryLimit};
    return reply(kOk);
}

}  // namespace vantelo::sandbox
