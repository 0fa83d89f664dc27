#pragma once

#include "readers/zezov-transport/modem/AE1_ManchesterRealTimeDecoder.h"

namespace vantelo::zezov {

// Listens for answers at one data rate, announces them, and keeps the last three until they are fetched.
class AE1_DecoderController {
public:
    static constexpr Notice<> kSignalStart{"kNotif_SignalStart_AE"};
    static constexpr Notice<> kSignalEnd{"kNotif_SignalEnd_AE"};

    AE1_DecoderController() { setDecodeMethod(EndDetect::ByLength); }

    // With 0 or less it does not listen.
    void SetDataRate(double bitsPerSecond);
    double inputDataRate() const { return inputDataRate_; }
    void setDecodeMethod(EndDetect method) { realtimeDecoder_.setEndDetectMode(method); }
    void setBatchMode(int count) { realtimeDecoder_.setBatchCount(count); }

    void decodeSignal(std::span<const Sample> samples);
    // The oldest answer not yet fetched. Empty when there is none, or when it has been overwritten.
    Bytes getSignalResult();

private:
    struct Slot {
        std::array<std::uint8_t, 2000> bytes;
        std::size_t length;
    };

    void store(ByteView answer);

    AE1_ManchesterRealTimeDecoder realtimeDecoder_;
    double inputDataRate_ = 0;
    std::array<Slot, 3> slots_{};
    std::size_t storedCount_ = 0;
    std::size_t fetchedCount_ = 0;
};

}  // namespace vantelo::zezov
