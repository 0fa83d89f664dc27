#pragma once

#include "platform/core/FrameScanner.h"
#include "platform/core/RunLoop.h"
#include "readers/zezov-transport/bluetooth/C08MessageJoiner.h"

namespace vantelo::zezov {

// Cuts the pieces in which Bluetooth delivers a stream back into frames. Every complete frame is handed on at once,
// in order, and what follows it waits for the next piece.
class StreamReassembler : public Owner {
public:
    using Deliver = std::function<void(ByteView frame, bool wasStuffed)>;

    StreamReassembler(Deliver deliver, std::function<void(int)> onBTv4Error);

    void handleAnalyseByteStuffingDataForBT(ByteView piece);
    void handleAnalyseByteStuffingData_C08(ByteView piece, int subProtocolVersion);
    void handleAnalyseByteStuffingData_C10(ByteView piece);
    void handleAnalyseByteStuffingData_C11(ByteView piece);
    // Delivers one whole C08 packet, or reports that it is none.
    void validateByteStuffing_C08(ByteView packet);
    void clear();

private:
    // The size of the frame that begins here, which may exceed the bytes at hand; nothing if none begins here.
    using FrameSize = std::optional<std::size_t>(ByteView);

    std::vector<Bytes> cutFrames(ByteView piece, FrameSize* frameSize);
    void handleAnalyseByteStuffingData_C08_Level2(ByteView packet, int subProtocolVersion);

    const Deliver deliver_;
    const std::function<void(int)> onBTv4Error_;
    Bytes tempReceivedBTData_;
    // C08 packets check themselves, so a damaged length byte is found out and the packets behind it still come.
    FrameScanner c08Packets_;
    int subProtocolVersion_ = 0;
    // The level-2 buffer: a message being joined from several packets.
    C08MessageJoiner tempReceivedLevel2_BTData_;
    Timer idleClear_;
};

}  // namespace vantelo::zezov
