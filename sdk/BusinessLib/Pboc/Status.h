#pragma once

#include <cstdint>

namespace vantelo::businesslib::pboc {

// The kernel's result codes. Some numbers mean different things in different steps.
enum Status : std::uint8_t {
    kOk = 0,
    kFailed = 1,
    kApplicationRefused = 0x11,
    kBadScriptData = 0x18,
    kNoDdol = 0x19,
    kFormatError = 0x22,
    kTerminalError = 0x23,
    kCardRefused = 0x24,
    kNoCandidate = 0x25,
    kDataMissing = 0x26,
    kDuplicateData = 0x27,
    kSelectRefused = 0x28,
    kServiceNotAllowed = 0x30,
    kOutOfRange = 0x31,
    kNothingSelectable = 0x32,
    kCardBlocked = 0x33,
    kNotAccepted = 0x38,
    kConditionsNotSatisfied = 0x40,
    kChooseAgain = 0x48,
    kFurtherDirectory = 0x5A,

    // The signature of combined data authentication
    kSignedArqc = 0x34,
    kSignedOtherCid = 0x57,
    kSignatureMissing = 0x58,

    // Cardholder verification
    kLastPinTry = 1,
    kNoChallenge = 0x29,
    kMethodUnavailable = 0x2A,
    kMethodUnsupported = 0x2B,
    kPinCancelled = 0x32,
    kPinNotEntered = 0x36,
    kRulesToProcess = 0x3A,
    kPinVerified = 0x44,
    kPinTriesUsedUp = 0x45,
    kWrongPin = 0x46,
    kFailCvm = 0x59,
    kLastEncipheredPinTry = 0x5B,
    kWrongEncipheredPin = 0x5C,

    // Issuer scripts
    kTooManyScripts = 0x4D,
    kScriptStopped = 0x74,

    // The card operation sequence names the step that failed.
    kBalanceFailed = 0xA0,
    kCandidatesFailed = 0xA1,
    kChoiceFailed = 0xA2,
    kFinalSelectionFailed = 0xA3,
    kProcessingOptionsFailed = 0xA4,
    kReadingFailed = 0xA5,
    kAuthenticationFailed = 0xA6,
    kRestrictionsFailed = 0xA7,
    kVerificationFailed = 0xA8,
    kRiskManagementFailed = 0xA9,
    kActionAnalysisFailed = 0xAA,
    kNotOnline = 0xAB,

    // The trade entry
    kBadHostAnswer = 0x31,
    kReversalPending = 0x40,
    kNothingToReverse = 0x41,
    kRecordFailure = 0x42,
    kNoCard = 0x59,
    kHostRefused = 0x5B,
    kOutOfSequence = 0x61,
    kDialogueFailed = 0x91,
};

}  // namespace vantelo::businesslib::pboc
