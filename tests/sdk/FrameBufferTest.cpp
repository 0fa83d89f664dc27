#include "sandbox/readers/library/LibraryLink.h"
#include "sdk/FrameBuffer.h"
#include "tests/support/Stream.h"

namespace vantelo::sdk {
namespace {

using sandbox::LibraryLink;
using testing::ElementsAre;
using testing::IsEmpty;

struct FrameList : FrameBufferDelegate {
    void onReadFrame(const Bytes& frame, int) override { frames.push_back(frame); }
    std::vector<Bytes> frames;
};

// Each way of cutting gets a buffer of its own.
Stream::Feed newBuffer() {
    auto list = std::make_shared<FrameList>();
    auto buffer = std::make_shared<FrameBuffer>(list.get());
    return [list, buffer](ByteView piece) {
        buffer->read(piece);
        return list->frames;
    };
}

const Bytes kFrame = "03 00 0004 E101 0000 9627 40"_hex;
const Bytes kLrcFrame = "02 77 0001 55 54 40"_hex;
const Bytes kIssuerAnswerReply = LibraryLink::replyFrame(0xE302, LibraryLink::kOk, Bytes(39, 0x9F));
const Bytes kFirmwareReply = LibraryLink::replyFrame(0xE221, LibraryLink::kOk, "0201"_hex);
const Bytes kCardReadReply = LibraryLink::replyFrame(0xE102, LibraryLink::kOk, Bytes(180, 0x5A));
constexpr std::size_t kLengthHigh = 2, kLengthLow = 3;

TEST(FrameBuffer, DeliversEachSoundFrameAtOnceWhateverIsDamagedBeforeIt) {
    const Stream streams[] = {
        Stream("known frames among noise, a wrong CRC, a wrong end byte and a length too large")
            .noise("03 00 0004 E101 0000 9628 40"_hex)
            .frame(kFrame)
            .noise("00 FF 40"_hex)
            .frame(kLrcFrame)
            .noise("02 77 0001 55 54 41"_hex)
            .noise("03 FF FFFF"_hex)
            .frame(kFrame),
        Stream("a length damaged upwards within the stream")
            .noise(flipped(kIssuerAnswerReply, kLengthLow, 5))
            .frame(kFirmwareReply)
            .frame(kCardReadReply),
        Stream("a length damaged downwards").noise(flipped(kCardReadReply, kLengthLow, 4)).frame(kFirmwareReply),
        Stream(
            "a length that claims more than will ever come: the issuer's answer, then the retry and the next payment")
            .noise(flipped(kIssuerAnswerReply, kLengthHigh, 1))
            .frame(kIssuerAnswerReply)
            .frame(kFirmwareReply)
            .frame(kCardReadReply),
        Stream("a length that claims more than the buffer holds")
            .noise(flipped(kFirmwareReply, kLengthHigh, 7))
            .frame(kFirmwareReply)
            .frame(kLrcFrame),
        Stream("a damaged frame among sound ones")
            .frame(kFirmwareReply)
            .noise(flipped(kCardReadReply, 60, 0))
            .frame(kCardReadReply)
            .frame(kFrame),
        // An amount of 4,021.28 yuan as the chip's tag 9F02 gives 02 06 00 00 00 40: an LRC frame with no body.
        Stream("a reply whose data hold a sound LRC frame")
            .frame(
                LibraryLink::replyFrame(0xE201, LibraryLink::kOk, "5F2A 02 0156 9F02 06 000000402128 9A 03 260615"_hex))
            .frame(kLrcFrame),
        Stream("a damaged LRC frame claiming the bytes after it")
            .noise(flipped(kLrcFrame, kLengthLow, 3))
            .frame(kFrame)
            .frame(kLrcFrame),
    };
    for (const Stream& stream : streams) {
        stream.expectEachFrameAtOnce(newBuffer);
    }
}

// An LRC frame behind a start that waits is held back, since one check byte passes by chance inside a reply's data. A
// frame with a CRC then shows that start to be false, and the LRC frame comes first, whether it came whole or in bytes.
TEST(FrameBuffer, AFrameHeldBehindAFalseStartComesOutWhenAStrongFrameShowsItFalse) {
    const Bytes falseStart = flipped(kIssuerAnswerReply, kLengthHigh, 1);
    const Bytes stream = concat(falseStart, kLrcFrame, kLrcFrame, kFirmwareReply);
    for (const std::size_t pieceSize : {std::size_t(1), std::size_t(5), stream.size()}) {
        const Stream::Feed feed = newBuffer();
        for (std::size_t at = 0; at < stream.size(); at += pieceSize) {
            const std::vector<Bytes> out = feed(ByteView(stream).subspan(at, std::min(pieceSize, stream.size() - at)));
            if (at + pieceSize < stream.size())
                EXPECT_THAT(out, IsEmpty()) << pieceSize << " " << at;
            else
                EXPECT_THAT(out, ElementsAre(kLrcFrame, kLrcFrame, kFirmwareReply)) << pieceSize;
        }
    }
}

TEST(FrameBuffer, DropsHalfAFrameAfterFiveSecondsOfSilenceAndKeepsLinksApart) {
    FrameList list;
    FrameBuffer buffer(&list), other(&list);
    buffer.read(ByteView(kFrame).first(5));
    other.read(ByteView(kFrame).first(7));
    runFor(4900ms);
    buffer.read(ByteView(kFrame).subspan(5));
    runFor(200ms);
    other.read(ByteView(kFrame).subspan(7));
    EXPECT_THAT(list.frames, ElementsAre(kFrame));

    // Its idle time runs out only when no frame is being joined.
    buffer.read(ByteView(kFrame).first(5));
    runFor(4900ms);
    buffer.read(ByteView(kFrame).subspan(5, 2));
    runFor(4900ms);
    buffer.read(ByteView(kFrame).subspan(7));
    EXPECT_THAT(list.frames, ElementsAre(kFrame, kFrame));
}

TEST(FrameBuffer, ForgetsAFalseStartThatNothingFollowsAfterFiveSeconds) {
    FrameList list;
    FrameBuffer buffer(&list);
    buffer.read(flipped(kFirmwareReply, kLengthHigh, 1));
    runFor(5s);
    // Had the false start been kept, these bytes would have filled its body and nothing would have come.
    buffer.read(ByteView(kFrame).first(6));
    EXPECT_THAT(list.frames, IsEmpty());
    buffer.read(ByteView(kFrame).subspan(6));
    EXPECT_THAT(list.frames, ElementsAre(kFrame));
}

}  // namespace
}  // namespace vantelo::sdk
