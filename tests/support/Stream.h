#pragma once

#include <gmock/gmock.h>

#include <functional>

#include "platform/core/Random.h"

namespace vantelo {

// A stream as a link might carry it, with the frames that an assembler must take out of it. It is cut in several ways,
// each fed to an assembler of its own, and after every piece exactly the frames whose last byte has come must be out.
class Stream {
public:
    // The assembler for one way of cutting: it takes a piece and answers all that it has handed on so far.
    using Feed = std::function<std::vector<Bytes>(ByteView piece)>;

    // Bytes from which nothing is to come: noise, or a damaged frame.
    Stream& noise(ByteView bytes) {
        append(bytes_, bytes);
        return *this;
    }
    // A sound frame, and what is handed on for it when that is not the frame as it stands.
    Stream& frame(ByteView bytes, std::optional<Bytes> handedOn = {}) {
        append(bytes_, bytes);
        frames_.push_back({bytes_.size(), handedOn.value_or(toBytes(bytes))});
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
                ASSERT_EQ(out, due) << way << ", after " << fed << " of " << bytes_.size() << " bytes";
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
        const ByteView all = bytes_;
        std::vector<std::pair<std::string, std::vector<ByteView>>> ways = {{"byte by byte", {}}, {"one piece", {all}}};
        for (std::size_t at = 0; at < all.size(); ++at) ways[0].second.push_back(all.subspan(at, 1));
        for (int seed = 1; seed <= 8; ++seed) {
            Random::seed(seed);
            auto& [way, pieces] = ways.emplace_back("cut with seed " + std::to_string(seed), std::vector<ByteView>());
            for (std::size_t at = 0; at < all.size();) {
                const std::size_t size = std::min<std::size_t>(1 + Random::below(48), all.size() - at);
                pieces.push_back(all.subspan(at, size));
                at += size;
            }
        }
        return ways;
    }

    Bytes bytes_;
    std::vector<Expected> frames_;
};

}  // namespace vantelo
