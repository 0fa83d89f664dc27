#pragma once

#include "sdk/BusinessLib/Dispatcher.h"
#include "sdk/BusinessLib/ReaderFrame.h"

// The dispatcher's tables. A row says what a request or a reply leads to, and in which work modes.
namespace vantelo::businesslib {

class WorkModes {
public:
    constexpr WorkModes(std::initializer_list<sdk::WorkMode> modes) {
        for (const int mode : modes) bits_ |= 1U << mode;
    }
    constexpr bool contains(int mode) const { return bits_ >> mode & 1; }

private:
    unsigned bits_ = 0;
};

inline constexpr WorkModes kPhoneKernelModes = {WORK_MODE_EX_MPOS, TEST_MODE_EX_MPOS};

// Nothing when the step fails.
using Handled = std::optional<Output>;

struct RequestRoute {
    WorkModes modes;
    int messageType;
    Handled (*handle)(std::string_view params);
};

// Replies go by CLASS and CODE, never by the request sent last: several may be under way.
struct ReplyRoute {
    WorkModes modes;
    Command command;
    Handled (*handle)(const ReaderReply& reply);
};

struct Routes {
    std::span<const RequestRoute> requests;
    std::span<const ReplyRoute> readerReplies;
};

// The standard reader, served by the local key server.
Routes standardReaderRoutes();
// Chip cards in the modes in which the phone runs their dialogue.
Routes phoneKernelRoutes();

// Answers the step that gICTradeStatus names; a first debit that the reader accepted is continued instead.
Handled answerDebitReply(const ReaderReply& reply, Handled (*continueDebit)());

// Both pass a failure on.
inline Handled toReader(std::optional<Bytes> frame, std::optional<int> continues = {}) {
    if (!frame) return std::nullopt;
    return Output{MSG_TYPE_SEND_MPOS, std::move(*frame), continues};
}
inline Handled toHost(int messageType, const std::optional<std::string>& json) {
    if (!json) return std::nullopt;
    return Output{messageType, toBytes(asBytes(*json))};
}

}  // namespace vantelo::businesslib
