#pragma once

namespace vantelo::zezov {

// The one numbering of every enumerated value that the reader cores put into an event. Where a group's members are
// only the reader's own numbers, its first value is named and the others count up from it.
enum class GlobalEmvEnum : int {
    Missing = 4,

    // How an APDU is padded.
    NoPadding = 5,
    Pkcs7Padding = 6,
    ZeroPadding = 7,

    FirstEncryptionAlgorithm = 12,
    FirstEncryptionMode = 17,
    FirstKeyManagement = 19,
    FirstTrackFormat = 24,
    TrackEncodingAscii = 28,
    TrackEncodingBcd = 29,

    BatteryLow = 31,
    BatteryCriticallyLow = 32,

    EmvOption0 = 33,
    EmvOption1 = 34,

    // Check-card results, up to 44.
    NoCard = 35,
    ChipInserted = 36,
    NotAChipCard = 37,
    BadSwipe = 38,
    Swiped = 39,
    ReaderFault = 40,

    // Error types.
    InvalidInput = 45,
    NotNumeric = 46,
    InputValueOutOfRange = 47,
    InvalidDataFormat = 48,
    NoAcceptAmountForThisTransactionType = 49,
    NotAcceptCashbackForThisTransactionType = 50,
    UnknownCommandStatus = 51,
    IllegalStateException = 52,
    CommLinkUninitialized = 53,
    CommError = 54,
    CommandNotAvailable = 55,
    Unknown = 56,
    DeviceBusy = 58,
    AudioFailToStart = 59,
    BTv2FailToStart = 60,
    BTv4FailToStart = 61,
    InvalidFunctionInAudioMode = 62,
    InvalidFunctionInBTv2Mode = 63,
    InvalidFunctionInBTv4Mode = 64,
    BTv4Unsupported = 65,
    BTv4AlreadyConnected = 66,
    AudioBackgroundTimeout = 67,
    AudioNotYetStarted = 68,
    AudioRecordingPermissionDenied = 69,
    OtherAudioIsPlaying = 70,

    // Transaction results, up to 87.
    TransactionApproved = 71,
    TransactionTerminated = 72,

    FirstTransactionType = 88,
    FirstDisplayText = 97,
    FirstCurrencyCharacter = 126,

    // PIN entry results, up to 171.
    PinEntered = 164,
    PinNotEntered = 165,
    PinBypassed = 168,

    // Terminal-setting results, up to 179.
    SettingSuccess = 175,
    SettingNotFound = 177,

    // Phone-number results, up to 184.
    PhoneNumberEntered = 180,
    PhoneNumberCancelled = 183,

    WaitingForAnyCard = 185,
    WaitingForSwipe = 186,
    WaitingForChip = 187,

    NfcDataReturned = 188,
    NfcPending = 189,
    NfcNoData = 190,
};

using Global = GlobalEmvEnum;

constexpr Global operator+(Global first, int offset) {
    return Global{static_cast<int>(first) + offset};
}

}  // namespace vantelo::zezov
