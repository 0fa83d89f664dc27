#pragma once

#include <cstdint>

namespace vantelo::businesslib::pboc {

// A tag of one or two bytes, as a number.
using Tag = std::uint16_t;

// EMV Book 3, annex A, and PBOC's additions.
namespace tag {
inline constexpr Tag kAdfName = 0x4F, kLabel = 0x50, kTrack2 = 0x57, kPan = 0x5A, kDirectoryEntry = 0x61, kFci = 0x6F;
inline constexpr Tag kRecord = 0x70, kScriptBefore = 0x71, kScriptAfter = 0x72, kDirectoryDiscretionary = 0x73;
inline constexpr Tag kFormat2 = 0x77, kFormat1 = 0x80, kAip = 0x82, kCommandTemplate = 0x83, kDfName = 0x84;
inline constexpr Tag kScriptCommand = 0x86, kPriority = 0x87, kSfi = 0x88, kResponseCode = 0x8A, kCdol1 = 0x8C;
inline constexpr Tag kCdol2 = 0x8D, kCvmList = 0x8E, kCaKeyIndex = 0x8F, kIssuerCertificate = 0x90;
inline constexpr Tag kIssuerAuthenticationData = 0x91, kIssuerRemainder = 0x92, kSignedStaticData = 0x93, kAfl = 0x94;
inline constexpr Tag kTvr = 0x95, kTdol = 0x97, kTcHash = 0x98, kPinData = 0x99, kDate = 0x9A, kTsi = 0x9B;
inline constexpr Tag kTransactionType = 0x9C, kDdfName = 0x9D, kFciProprietary = 0xA5;
inline constexpr Tag kExpiryDate = 0x5F24, kEffectiveDate = 0x5F25, kIssuerCountry = 0x5F28, kCurrency = 0x5F2A;
inline constexpr Tag kLanguage = 0x5F2D, kPanSequence = 0x5F34;
inline constexpr Tag kAmount = 0x9F02, kTerminalAid = 0x9F06, kUsageControl = 0x9F07, kCardVersion = 0x9F08;
inline constexpr Tag kTerminalVersion = 0x9F09, kIacDefault = 0x9F0D, kIacDenial = 0x9F0E, kIacOnline = 0x9F0F;
inline constexpr Tag kIad = 0x9F10, kCodeTable = 0x9F11, kPreferredName = 0x9F12, kLastOnlineAtc = 0x9F13;
inline constexpr Tag kLowerOfflineLimit = 0x9F14, kPinTryCounter = 0x9F17, kScriptIdentifier = 0x9F18;
inline constexpr Tag kTerminalCountry = 0x9F1A, kFloorLimit = 0x9F1B, kTime = 0x9F21, kUpperOfflineLimit = 0x9F23;
inline constexpr Tag kCryptogram = 0x9F26, kCid = 0x9F27, kPinCertificate = 0x9F2D, kPinExponent = 0x9F2E;
inline constexpr Tag kPinRemainder = 0x9F2F, kIssuerExponent = 0x9F32, kCapabilities = 0x9F33, kCvmResults = 0x9F34;
inline constexpr Tag kTerminalType = 0x9F35, kAtc = 0x9F36, kUnpredictableNumber = 0x9F37, kPdol = 0x9F38;
inline constexpr Tag kAdditionalCapabilities = 0x9F40, kApplicationCurrency = 0x9F42, kDataAuthenticationCode = 0x9F45;
inline constexpr Tag kIccCertificate = 0x9F46, kIccExponent = 0x9F47, kIccRemainder = 0x9F48, kDdol = 0x9F49;
inline constexpr Tag kStaticTagList = 0x9F4A, kSignedDynamicData = 0x9F4B, kDynamicNumber = 0x9F4C, kLogEntry = 0x9F4D;
inline constexpr Tag kIdNumber = 0x9F61, kIdType = 0x9F62, kCashResetThreshold = 0x9F6D;
inline constexpr Tag kCashAuthorisationCode = 0x9F74, kCashBalance = 0x9F79, kCashLimit = 0x9F7B;
inline constexpr Tag kFciDiscretionary = 0xBF0C, kScriptResults = 0xDF31;

// The download tags of an application's parameters.
inline constexpr Tag kSelectionIndicator = 0xDF01, kTacDefault = 0xDF11, kTacOnline = 0xDF12, kTacDenial = 0xDF13;
inline constexpr Tag kDefaultDdol = 0xDF14, kThreshold = 0xDF15, kMaximumTarget = 0xDF16, kTarget = 0xDF17;
inline constexpr Tag kOnlinePin = 0xDF18;
}  // namespace tag

// Terminal items without a tag go by their index. No tag begins with the byte 01, so a card cannot ask for one.
namespace slot {
constexpr Tag at(int index) {
    return 0x0100 + index;
}
inline constexpr Tag kTacDenial = at(115), kTacOnline = at(116), kTacDefault = at(117), kCategory = at(118);
inline constexpr Tag kDefaultDdolAllowed = at(125), kForcedOnline = at(127), kMaximumTarget = at(130);
inline constexpr Tag kTarget = at(131), kDefaultDdol = at(132), kDefaultTdol = at(133), kThreshold = at(136);
inline constexpr Tag kIdVerification = at(164);
}  // namespace slot

// One bit of a data element; bytes count from 1, as in the standard.
struct Flag {
    Tag tag;
    std::uint8_t byte;
    std::uint8_t mask;
};

// Terminal verification results
namespace tvr {
inline constexpr Flag kNoOfflineAuthentication{tag::kTvr, 1, 0x80};
inline constexpr Flag kSdaFailed{tag::kTvr, 1, 0x40};
inline constexpr Flag kIccDataMissing{tag::kTvr, 1, 0x20};
inline constexpr Flag kDdaFailed{tag::kTvr, 1, 0x08};
inline constexpr Flag kCdaFailed{tag::kTvr, 1, 0x04};
inline constexpr Flag kVersionsDiffer{tag::kTvr, 2, 0x80};
inline constexpr Flag kExpired{tag::kTvr, 2, 0x40};
inline constexpr Flag kNotYetEffective{tag::kTvr, 2, 0x20};
inline constexpr Flag kServiceNotAllowed{tag::kTvr, 2, 0x10};
inline constexpr Flag kNewCard{tag::kTvr, 2, 0x08};
inline constexpr Flag kVerificationFailed{tag::kTvr, 3, 0x80};
inline constexpr Flag kUnrecognisedCvm{tag::kTvr, 3, 0x40};
inline constexpr Flag kPinTryLimitExceeded{tag::kTvr, 3, 0x20};
inline constexpr Flag kNoPinPad{tag::kTvr, 3, 0x10};
inline constexpr Flag kPinNotEntered{tag::kTvr, 3, 0x08};
inline constexpr Flag kOnlinePinEntered{tag::kTvr, 3, 0x04};
inline constexpr Flag kFloorLimitExceeded{tag::kTvr, 4, 0x80};
inline constexpr Flag kLowerLimitExceeded{tag::kTvr, 4, 0x40};
inline constexpr Flag kUpperLimitExceeded{tag::kTvr, 4, 0x20};
inline constexpr Flag kRandomlySelected{tag::kTvr, 4, 0x10};
inline constexpr Flag kMerchantForcedOnline{tag::kTvr, 4, 0x08};
inline constexpr Flag kDefaultTdolUsed{tag::kTvr, 5, 0x80};
inline constexpr Flag kIssuerAuthenticationFailed{tag::kTvr, 5, 0x40};
inline constexpr Flag kScriptFailedBefore{tag::kTvr, 5, 0x20};
inline constexpr Flag kScriptFailedAfter{tag::kTvr, 5, 0x10};
}  // namespace tvr

// Transaction status information: what was performed.
namespace tsi {
inline constexpr Flag kOfflineAuthentication{tag::kTsi, 1, 0x80};
inline constexpr Flag kCardholderVerification{tag::kTsi, 1, 0x40};
inline constexpr Flag kCardRiskManagement{tag::kTsi, 1, 0x20};
inline constexpr Flag kIssuerAuthentication{tag::kTsi, 1, 0x10};
inline constexpr Flag kTerminalRiskManagement{tag::kTsi, 1, 0x08};
inline constexpr Flag kScriptProcessing{tag::kTsi, 1, 0x04};
}  // namespace tsi

// Application interchange profile: what the card supports.
namespace aip {
inline constexpr Flag kSda{tag::kAip, 1, 0x40};
inline constexpr Flag kDda{tag::kAip, 1, 0x20};
inline constexpr Flag kCardholderVerification{tag::kAip, 1, 0x10};
inline constexpr Flag kIssuerAuthentication{tag::kAip, 1, 0x04};
inline constexpr Flag kCda{tag::kAip, 1, 0x01};
}  // namespace aip

// What the terminal supports.
namespace capability {
inline constexpr Flag kPlaintextPin{tag::kCapabilities, 2, 0x80};
inline constexpr Flag kOnlinePin{tag::kCapabilities, 2, 0x40};
inline constexpr Flag kSignature{tag::kCapabilities, 2, 0x20};
inline constexpr Flag kEncipheredPin{tag::kCapabilities, 2, 0x10};
inline constexpr Flag kNoCvm{tag::kCapabilities, 2, 0x08};
inline constexpr Flag kIdVerification{tag::kCapabilities, 2, 0x01};
inline constexpr Flag kSda{tag::kCapabilities, 3, 0x80};
inline constexpr Flag kDda{tag::kCapabilities, 3, 0x40};
inline constexpr Flag kCda{tag::kCapabilities, 3, 0x08};
inline constexpr Flag kCash{tag::kAdditionalCapabilities, 1, 0x80};
}  // namespace capability

}  // namespace vantelo::businesslib::pboc
