/*
 * Prepares the one shared Aldun driver for a screen and detaches it again. Attaching replaces the
 * previous receiver, so one screen at a time hears the driver.
 */
#include "app/binding/AldunLink.h"

#include <algorithm>

namespace vantelo {

using aldun::AldunCommunicationManagerBase;

AldunCommunicationManagerBase& creatAldun(aldun::CommunicationCallBack* receiver) {
    AldunCommunicationManagerBase& reader = AldunCommunicationManagerBase::getInstance();
    reader.setDeviceKind(AldunCommunicationManagerBase::kBluetoothReader);
    reader.setCommunication(receiver);
    return reader;
}

void destoryAldun() {
    AldunCommunicationManagerBase::getInstance().setCommunication(nullptr);
}

// Both ends of a range belong to it: 0x0B lies within 0x0A to 0x0C and is known, while 0x05 falls
// between two ranges and is not.
bool isKnownAldunStatus(int status) {
    constexpr std::pair<int, int> kRanges[] = {{0x00, 0x04}, {0x0A, 0x0C}, {0x0E, 0x0F}, {0x20, 0x21},
                                               {0x40, 0x40}, {0x42, 0x42}, {0x50, 0x50}, {0x80, 0x80},
                                               {0xE0, 0xE1}, {0xF0, 0xF7}, {0xFC, 0xFF}};
    return std::ranges::any_of(kRanges, [=](auto range) { return range.first <= status && status <= range.second; });
}

}  // namespace vantelo
