#pragma once

#include "sdk/BusinessLib/Pboc/Hooks.h"
#include "sdk/BusinessLib/Pboc/Kernel.h"

// EMV Book 3, 10.5.1 and Book 2, 7.2: the card checks the PIN.
namespace vantelo::businesslib::pboc {

// Reads the PIN try counter; kMethodUnavailable when no try is left.
Status pre_input_pindeal(Kernel& k);
// Asks the host for the PIN, whose digits then wait in val_system_info for one VERIFY.
PinKey enterPin(Kernel& k);
// kOk when the key result means that a PIN was entered.
Status checkPinEntered(Kernel& k, PinKey key);

Status emv_plaintext_pin(Kernel& k, PinKey key);
// Obtains the card's key and a fresh challenge, which emv_offline_encpin needs; else kNoChallenge.
Status emv_offline_getchallenge(Kernel& k);
Status emv_offline_encpin(Kernel& k, PinKey key);

}  // namespace vantelo::businesslib::pboc
