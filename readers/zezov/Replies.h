#pragma once

#include <vector>

#include "readers/zezov/EmvDevice_FormatProtocol.h"
#include "readers/zezov/Wrapper.h"

// What the messages of a new-firmware reader mean. Nothing here has state.
namespace vantelo::zezov {

// Two operations can share a command; these say which of them is waiting for its reply. Each is set by
// its own pair alone, because other commands may come between the request and its result.
struct ReplyFlags {
    bool isDeviceHere = false;
    bool isGetEmvCardNumber = false;
    bool isGetMagStripeCardNumber = false;
};

// The acknowledgement that the reader waits for after this message; empty when it waits for none.
CommandName acknowledgementOf(CommandName reply);
// In the order in which they are to be raised.
std::vector<Wrapper> eventsOf(CommandName reply, const TextDict& tags, ReplyFlags flags = {});

// In volts, from the reading that a reader of either firmware sends.
QString batteryVoltage(double steps);
QString batteryVoltageToPercentage(const QString& volts);

}  // namespace vantelo::zezov
