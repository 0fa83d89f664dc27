#pragma once

#include "sdk/BusinessLib/Pboc/Kernel.h"

// EMV Book 2, 6.2 to 6.4 and 7.1: from the CA's key, through the card's certificates, to the card's keys.
namespace vantelo::businesslib::pboc {

// Each leaves its key in the transaction, and does nothing if it is there already. The last three obtain the keys
// before them first.
Status emv_get_capk(Kernel& k);
Status emv_get_ipk(Kernel& k);
Status emv_get_iccpk(Kernel& k);
Status emv_get_iccpin_epk(Kernel& k);

// The card's PIN encipherment key if it has one, else its ICC key; nothing when the chain fails.
std::optional<PublicKey> emv_getpin_encipher_epk(Kernel& k);

}  // namespace vantelo::businesslib::pboc
