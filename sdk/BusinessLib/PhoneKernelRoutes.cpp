#include "sdk/BusinessLib/CardGlue.h"
#include "sdk/BusinessLib/Pboc/Kernel.h"
#include "sdk/BusinessLib/Pboc/ReaderBridge.h"
#include "sdk/BusinessLib/Routes.h"

namespace vantelo::businesslib {
namespace {

// Has the kernel do one step, and moves on to the step under which its answer is read.
std::optional<std::string> runStep(IcStep step, std::string_view params, IcStep readAs) {
    if (pboc::kernel().isBusy) return std::nullopt;
    state().gICTradeStatus = step;
    const auto answer = pboc::pboc_mpos_read_iccard(params);
    if (!answer) return std::nullopt;
    state().gICTradeStatus = readAs;
    return pboc::pboc_mpos_parse_read_iccard(*answer);
}

template <IcStep step, int messageType>
Handled answerStep(std::string_view params) {
    return toHost(messageType, runStep(step, params, step));
}

Handled answerCardData() {
    return answerStep<IcStep::Continue, MSG_TYPE_IC_CARD_DATA>({});
}

// The kernel's answers are data objects and never a frame for the reader, so the PIN step follows the authorisation
// request at once.
template <IcStep first>
Handled readChip(std::string_view params) {
    return runStep(first, params, IcStep::DebitSent) ? answerCardData() : std::nullopt;
}

// The chip has one dialogue at a time, so the reader's must not cut into the kernel's.
Handled continueOnReader(std::string_view) {
    if (pboc::kernel().isBusy) return std::nullopt;
    state().gICTradeStatus = IcStep::Continue;
    return toReader(change_mpos_read_iccard({}));
}

Handled onReadCardReply(const ReaderReply& reply) {
    if (reply.isSound() && reply.status == kChipCardInserted) return readChip<IcStep::FirstDebit>({});
    return toHost(MSG_TYPE_READ_CARD, change_server_lib_get_magcard_data(reply));
}

Handled onDebitReply(const ReaderReply& reply) {
    return answerDebitReply(reply, answerCardData);
}

Handled onReversalReply(const ReaderReply& reply) {
    return reply.ok() ? readChip<IcStep::FirstDebit>({}) : std::nullopt;
}

constexpr RequestRoute kRequests[] = {
    {kPhoneKernelModes, MSG_TYPE_IC_CARD_DATA, readChip<IcStep::DebitSent>},
    {{WORK_MODE_EX_MPOS}, MSG_TYPE_IC_PIN, continueOnReader},
    {{TEST_MODE_EX_MPOS}, MSG_TYPE_IC_PIN, answerStep<IcStep::Pin, MSG_TYPE_IC_PIN>},
    {kPhoneKernelModes, MSG_TYPE_IC_ISSUER_DATA, answerStep<IcStep::IssuerData, MSG_TYPE_IC_ISSUER_DATA>},
};

constexpr ReplyRoute kReplies[] = {
    {kPhoneKernelModes, Command::ReadCard, onReadCardReply},
    {kPhoneKernelModes, Command::IcDebit, onDebitReply},
    {kPhoneKernelModes, Command::ReversalInfo, onReversalReply},
};

}  // namespace

Routes phoneKernelRoutes() {
    return {kRequests, kReplies};
}

}  // namespace vantelo::businesslib
