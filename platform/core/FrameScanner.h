#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Bytes.h"

namespace vantelo {

// Finds the frames of a framing that checks itself in a stream that a link delivers in pieces. A frame's length is
// believed only once its own check agrees: a start whose check fails was no start, so only its first byte is dropped
// and the frames inside the bytes it claimed are still found; and since a peer sends one frame at a time, a sound frame
// found behind a start that still waits for its bytes shows that start to be false too. So a damaged length neither
// holds back nor takes down the frames behind it, however the stream is cut.
class FrameScanner {
public:
    static constexpr std::size_t kNotYetKnown = SIZE_MAX;

    struct Framing {
        // The size of the frame that begins at the front of these bytes, which may exceed the bytes at hand
        // (kNotYetKnown while its length has not come); nothing if no frame can begin there.
        std::function<std::optional<std::size_t>(ByteView)> frameSize;
        // Whether a whole frame passes its own check.
        std::function<bool(ByteView frame)> isSound;
        // Whether a sound frame's check is too weak to show that a start still waiting for its bytes was false: such
        // a check passes by chance inside a long frame's bytes (an empty body checked by one byte, say, is two zero
        // bytes and an end byte). Such a frame is taken only where no start before it waits. None is, if not given.
        std::function<bool(ByteView frame)> isWeak;
        // On a link that carries each frame in pieces of its own, a frame that ends inside a piece is none. The
        // frames are then looked for after every piece.
        bool endsWithPiece = false;
    };

    explicit FrameScanner(Framing framing) : framing_(std::move(framing)) {}

    void append(ByteView piece) { vantelo::append(buffer_, piece); }
    // The next sound frame, with the bytes before it dropped. Nothing while none is whole: what is kept then begins at
    // the first start that still waits for its bytes. A frame shows the starts before it that wait to be false only
    // if its check is strong; then a weak frame held back between them comes out first.
    std::optional<Bytes> next();
    // Whether bytes that were no frame were dropped before the frame that next() answered last: the stream was
    // damaged there, or something was lost.
    bool passedOver() const { return passedOver_; }
    void clear();

    ByteView held() const { return buffer_; }

private:
    void drop(std::size_t count);

    Framing framing_;
    Bytes buffer_;
    // Every start whose frame ends within the first bytes of this many has been checked and found false, or too weak
    // to be taken behind a start that waits.
    std::size_t checked_ = 0;
    bool passedOver_ = false;
    // Bytes were dropped since the last frame.
    bool isPassingOver_ = false;
};

}  // namespace vantelo
