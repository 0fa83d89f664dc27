#pragma once

#include "sdk/BusinessLib/Dispatcher.h"
#include "sdk/BusinessLib/ReaderFrame.h"
#include "sdk/BusinessLib/Server/ServerFrame.h"

// The dispatcher's tables. A row says what a request or a reply leads to, and in which work modes.
namespace vantelo::businesslib {

class WorkModes {
public:
    constexpr WorkModes(std::initializer_list<sdk::WorkMode> modes) {
        for (const int mode : modes) bits_ |= 1U << mode;
    }
    constexpr bool contains(int mode) const { return bits_ >> mode & 1; }
    constexpr WorkModes operator|(WorkModes other) const {
        other.bits_ |= bits_;
        return other;
    }

private:
    unsigned bits_ = 0;
};

inline constexpr WorkModes kPhoneKernelModes = {WORK_MODE_EX_MPOS, TEST_MODE_EX_MPOS};
// The work modes that hear the payment server's replies.
inline constexpr WorkModes kServerModes = {WORK_MODE_ALL,     WORK_MODE_ZEZOV,   WORK_MODE_3RD,
                                           WORK_MODE_EX_MPOS, TEST_MODE_EX_MPOS, WORK_MODE_ONLY_SERVER};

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

struct ServerRoute {
    WorkModes modes;
    ServerCommand command;
    Handled (*handle)(std::string_view payload);
};

struct Routes {
    std::span<const RequestRoute> requests;
    std::span<const ReplyRoute> readerReplies;
    std::span<const ServerRoute> serverReplies;
};

// The standard reader, served by the local key server.
Routes standardReaderRoutes();
// Chip cards in the modes in which the phone runs their dialogue.
Routes phoneKernelRoutes();
// Keys, trades and signatures that go through the payment server.
Routes paymentServerRoutes();
Routes gasCardRoutes();

// Answers the step that gICTradeStatus names. Instead, a first debit that the reader accepted is continued, and a
// reversal that it still holds is asked for.
Handled answerDebitReply(const ReaderReply& reply, Handled (*continueDebit)());

// The exchanges with the payment server that are the same in every work mode. Each fails what is not among them.
Handled businesslib_req_server_common(int messageType, std::string_view params);
Handled businesslib_recv_server_common(const ServerReply& reply);

// All three pass a failure on.
inline Handled toServer(std::optional<Bytes> frame) {
    if (!frame) return std::nullopt;
    return Output{MSG_TYPE_SEND_SERVER, std::move(*frame)};
}
inline Handled toReader(std::optional<Bytes> frame, std::optional<int> continues = {}) {
    if (!frame) return std::nullopt;
    return Output{MSG_TYPE_SEND_MPOS, std::move(*frame), continues};
}
inline Handled toHost(int messageType, const std::optional<std::string>& json) {
    if (!json) return std::nullopt;
    return Output{messageType, toBytes(asBytes(*json))};
}

// The commonest rows: a request that is one reader command, and a reply that is its answer.
template <auto build>
Handled send(std::string_view params) {
    if constexpr (std::is_invocable_v<decltype(build)>)
        return toReader(build());
    else
        return toReader(build(params));
}

template <int messageType, auto parse>
Handled answer(const ReaderReply& reply) {
    return toHost(messageType, parse(reply));
}

}  // namespace vantelo::businesslib
