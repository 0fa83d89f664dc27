#pragma once

#include "platform/core/Bytes.h"
#include "sdk/Constants.h"

namespace vantelo::businesslib {

using enum sdk::MessageType;
using enum sdk::ErrorCode;
using enum sdk::WorkMode;
using enum sdk::EncryptType;

// How far the dialogue with a chip card has come.
enum class IcStep { FirstDebit = 0, DebitSent = 1, Continue = 2, Pin = 3, IssuerData = 4 };

// What the dispatcher and its glue keep for the process. A disconnection clears none of it.
struct State {
    // From the init JSON. There is no work mode until one is accepted.
    int gWorkMode = 0;
    int gEncryptType = ENCRYPT_TYPE_NONE;
    std::string gEncryptKey_buf;

    // The connected reader: its row of gdevice_names, its serial, the auth random and the clear work keys.
    int gdevice = 0;
    std::string gdevicesn_buf;
    Bytes grandom_buf;
    Bytes pin_key_string, mac_key_string, encrypt_key_string;

    // The running trade: cents and YY MM DD hh mm ss, each as 6 bytes of packed digits, and the first debit reply.
    IcStep gICTradeStatus = IcStep::FirstDebit;
    Bytes gamount_buf = Bytes(6);
    Bytes gtime_buf = Bytes(6);
    Bytes data_buf;
    // The same, for the routines that are told their step.
    Bytes zezovStash;
};

inline State& state() {
    static auto* instance = new State;
    return *instance;
}

}  // namespace vantelo::businesslib
