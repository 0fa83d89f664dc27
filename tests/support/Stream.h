#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

#include "platform/core/Random.h"

namespace vantelo {

// A stream as a link might carry it, with the frames that an assembler must take out of it. It is cut in several ways,
// each fed to an assembler of its own, and after every piece exactly the frames whose last byte has come must be out.
class Stream {
public:
    // The assembler for one way of cutting: it takes a piece and answers all that it has handed on so far.
    using Feed = std::function<std::vector<Bytes>(ByteView piece)>;

    explicit Stream(std::string name) : name_(std::move(name)) {}

    // Bytes from which nothing is to come: noise, or a damaged frame.
    Stream& noise(ByteView bytes) {
        append(bytes_, bytes);
        ends_.push_back(bytes_.size());
        return *this;
    }
    // A sound frame, and what is handed on for it when that is not the frame as it stands.
    Stream& frame(ByteView bytes, std::optional<Bytes> handedOn = {}) {
        noise(bytes);
        frames_.push_back({bytes_.size(), handedOn.value_or(toBytes(bytes))});
        return *this;
    }
    // For a link that carries each frame in pieces of its own: no piece runs on past the end of a frame or of noise.
    Stream& inPiecesOfItsOwn() {
        isCutAtEachEnd_ = true;
        return *this;
    }

    void expectEachFrameAtOnce(const std::function<Feed()>& newAssembler) const {
        for (const auto& [way, pieces] : waysToCut()) {
            const Feed feed = newAssembler();
            std::size_t fed = 0;
            for (const ByteView piece : pieces) {
                fed += piece.size();
                std::vector<Bytes> due;
                for (const auto& [end, frame] : frames_)
                    if (end <= fed) due.push_back(frame);
                const std::vector<Bytes> out = feed(piece);
                ASSERT_EQ(out, due) << name_ << ", " << way << ", after " << fed << " of " << bytes_.size() << " bytes";
            }
        }
    }

private:
    struct Expected {
        std::size_t end;
        Bytes frame;
    };

    // Byte by byte, in one piece, and at places drawn from a seeded generator.
    std::vector<std::pair<std::string, std::vector<ByteView>>> waysToCut() const {
        const std::pair<std::string, std::function<std::size_t()>> sizes[] = {
            {"byte by byte", [] { return 1; }},
            {"in one piece", [] { return SIZE_MAX; }},
            {"cut at random", [] { return 1 + Random::below(48).value(); }},
        };
        std::vector<std::pair<std::string, std::vector<ByteView>>> ways;
        for (const auto& [name, size] : sizes) {
            for (int seed = 1; seed <= (name == "cut at random" ? 8 : 1); ++seed) {
                Random::seed(seed);
                auto& [way, pieces] = ways.emplace_back(name + " " + std::to_string(seed), std::vector<ByteView>());
                for (std::size_t at = 0; at < bytes_.size();) {
                    const std::size_t end = isCutAtEachEnd_ ? *std::ranges::upper_bound(ends_, at) : bytes_.size();
                    pieces.push_back(ByteView(bytes_).subspan(at, std::min(size(), end - at)));
                    at += pieces.back().size();
                }
            }
        }
        return ways;
    }

    std::string name_;
    Bytes bytes_;
    std::vector<std::size_t> ends_;
    std::vector<Expected> frames_;
    bool isCutAtEachEnd_ = false;
};

// The bytes with one bit turned over, as a line may damage them.
inline Bytes flipped(Bytes bytes, std::size_t at, int bit) {
    bytes.at(at) ^= 1 << bit;
    return bytes;
}

}  // namespace vantelo
