#pragma once

#include "platform/core/Bytes.h"
#include "sdk/CountdownTimer.h"

namespace vantelo::sdk {

class FrameBufferDelegate : public virtual Owner {
public:
    virtual void onReadFrame(const Bytes& frame, int tag) = 0;
};

// Joins the pieces that arrive from one link into reader frames. A frame with a wrong check or end byte is dropped
// without notice, and so is half a frame after five seconds of silence.
class FrameBuffer {
public:
    explicit FrameBuffer(FrameBufferDelegate* delegate = nullptr, int tag = 0) : delegate(delegate), tag(tag) {}

    void read(ByteView piece);
    void reset() { buffer_.clear(); }

    Weak<FrameBufferDelegate> delegate;
    int tag;

private:
    // Takes the next sound frame out of the buffer.
    std::optional<Bytes> checkFrame();

    Bytes buffer_;
    CountdownTimer idleTimer_;
};

}  // namespace vantelo::sdk
