#pragma once

#include "platform/core/FrameScanner.h"
#include "sdk/CountdownTimer.h"

namespace vantelo::sdk {

class FrameBufferDelegate : public virtual Owner {
public:
    virtual void onReadFrame(const Bytes& frame, int tag) = 0;
};

// Joins the pieces that arrive from one link into reader frames. A frame with a wrong check or end byte is dropped
// without notice, and so is half a frame after five seconds of silence. A damaged length holds back no sound frame
// behind it and takes none down with it.
class FrameBuffer {
public:
    explicit FrameBuffer(FrameBufferDelegate* delegate = nullptr, int tag = 0);

    void read(ByteView piece);
    void reset() { frames_.clear(); }

    Weak<FrameBufferDelegate> delegate;
    int tag;

private:
    // Hands on every sound frame held. The delegate may read more pieces into this buffer, or end together with it:
    // false when it has.
    bool checkFrame();

    FrameScanner frames_;
    CountdownTimer idleTimer_;
};

}  // namespace vantelo::sdk
