#pragma once

#include <QString>

#include "sandbox/cards/Card.h"
#include "sandbox/wire/Faults.h"

namespace vantelo::sandbox {

// The serials under which the app server knows the demo readers.
namespace serials {
inline constexpr char kLibrary[] = "041100000001";
inline constexpr char kZezov[] = "20150000000001";
inline constexpr char kZezovLegacy[] = "20150000000002";
inline constexpr char kAldun[] = "AC00000001";
// Still in their boxes: no merchant holds them.
inline constexpr char kNewLibrary[] = "041100000005";
inline constexpr char kNewZezov[] = "20150000000005";
inline constexpr char kNewAldun[] = "AC00000005";
}  // namespace serials

// A simulated reader of any family, as the person who holds it meets it. The panel, the tests and the soak use this.
class CardReader : public virtual Owner {
public:
    virtual QString serial() const = 0;

    // Switches it on within the phone's reach or plugs it in; or takes it away, which breaks the link.
    virtual void setPresent(bool isPresent) = 0;
    virtual bool isPresent() const = 0;
    // Whether the phone is using it: a Bluetooth reader once the phone has connected, one in the jack at once.
    virtual bool isInUse() const { return isPresent(); }

    virtual bool isWaitingForCard() const = 0;
    // A card presented while the reader is not waiting for one goes unnoticed.
    virtual void swipe(const Card& card) = 0;
    virtual void insert(const Card& card) = 0;

    // Only a reader with a keypad ever waits for a PIN. An empty PIN is the confirm key alone.
    virtual bool isWaitingForPin() const { return false; }
    virtual void enterPin(const std::string& /*pin*/) {}
    virtual void pressCancel() {}

    Faults faults;
};

}  // namespace vantelo::sandbox
