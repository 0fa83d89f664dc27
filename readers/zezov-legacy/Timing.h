#pragma once

#include "platform/core/Clock.h"
#include "readers/zezov-legacy/DezErezo0_FormatProtocol.h"

// How long the legacy core waits for what.
namespace vantelo::zezov::legacy {

enum class DelayCode {
    Ack = 1000,
    // Also the time for which an acknowledgement counts as being played.
    FirstSend,
    Resend,
    Request,
    DeviceResult,
    AmountError,
    CardResult,
    TransactionResult,
    FastNfcExchange,
};

// Whether the reader was last heard at the higher of its two rates.
bool isFastReader(double receivedFrequency);
Duration getDelayByReceivedFrequency(double receivedFrequency, DelayCode code);

struct Patience {
    int maxResendCount = 0;
    // Before each resend, and after the last.
    Duration wait{};
};

// For the acknowledgement of a command whose signal takes the given time to play.
Patience patienceWith(Cmd command, Duration playingTime, bool isGettingProductInfo);
// For the result that follows the acknowledgement. Nothing when the reader may take as long as it likes.
std::optional<Duration> resultWaitOf(Cmd command);

}  // namespace vantelo::zezov::legacy
