#include <utility>

#include "sdk/BusinessLib/CardGlue.h"
#include "sdk/BusinessLib/ConnectGlue.h"
#include "sdk/BusinessLib/FirmwareTransfer.h"
#include "sdk/BusinessLib/ReaderCommands.h"
#include "sdk/BusinessLib/Routes.h"

namespace vantelo::businesslib {
namespace {

// The reader runs the chip's dialogue; the phone issues the work keys; the phone decodes what the reader sends.
constexpr WorkModes kReaderKernel = {WORK_MODE_ZEZOV, WORK_MODE_3RD};
constexpr WorkModes kLocalKeys = {WORK_MODE_ZEZOV, WORK_MODE_3RD, TEST_MODE_EX_MPOS};
constexpr WorkModes kLocalDecoding = {WORK_MODE_ZEZOV, WORK_MODE_3RD, WORK_MODE_EX_MPOS, TEST_MODE_EX_MPOS};
// The commands that need no key are also served where the phone holds none.
constexpr WorkModes kNoLocalKeys = {WORK_MODE_ALL, WORK_MODE_ONLY_MPOS, WORK_MODE_XLCARD};
constexpr WorkModes kCancelling = {WORK_MODE_ALL, WORK_MODE_ZEZOV, WORK_MODE_3RD, WORK_MODE_ONLY_MPOS};
constexpr WorkModes kServicing = kReaderKernel | kNoLocalKeys;

Handled requestPin(std::string_view params) {
    if (hasKeypad(state().gdevice)) return toReader(mpos_get_pin_info());
    return toHost(MSG_TYPE_GET_PIN_INFO, answerPhonePin(params));
}

// A request that is refused leaves the step alone, so that a reply still under way keeps its meaning.
template <IcStep step>
std::optional<Bytes> beginStep(std::string_view params) {
    const IcStep before = std::exchange(state().gICTradeStatus, step);
    auto frame = change_mpos_read_iccard(params);
    if (!frame) state().gICTradeStatus = before;
    return frame;
}

// The amount and the time are those of the read-card request.
Bytes beginDebit() {
    Bytes frame = beginStep<IcStep::FirstDebit>({}).value();
    state().gICTradeStatus = IcStep::DebitSent;
    return frame;
}

std::optional<std::string> checkDeviceAuth(const ReaderReply& reply) {
    return change_server_lib_device_auth(mpos_parse_device_auth(reply));
}

Handled onDebitReply(const ReaderReply& reply) {
    return answerDebitReply(reply, [] { return toReader(beginStep<IcStep::Continue>({}), MSG_TYPE_IC_CARD_DATA); });
}

// Reading the reversal clears it, so the debit can start again.
Handled onReversalReply(const ReaderReply&) {
    return toReader(beginDebit(), MSG_TYPE_IC_CARD_DATA);
}

Handled tellFirmwareProgress(std::string_view) {
    return toHost(MSG_TYPE_FIRMWARE_PROGRESS, successWith("schedule", firmwareProgress()));
}

constexpr RequestRoute kRequests[] = {
    {kLocalDecoding | kNoLocalKeys, MSG_TYPE_GET_DEVICE_INFO, send<mpos_get_device_info>},
    {kLocalKeys, MSG_TYPE_DEVICE_AUTH, send<change_server_lib_get_random>},
    {kLocalKeys, MSG_TYPE_SYNC_WORK_KEYS, send<change_server_lib_update_Wkey>},
    {kLocalKeys, MSG_TYPE_READ_CARD, send<change_mpos_read_magcard>},
    {kReaderKernel, MSG_TYPE_GET_PIN_INFO, requestPin},
    {kReaderKernel, MSG_TYPE_IC_CARD_DATA, send<beginDebit>},
    {kReaderKernel, MSG_TYPE_IC_PIN, send<beginStep<IcStep::Pin>>},
    {kReaderKernel, MSG_TYPE_IC_ISSUER_DATA, send<beginStep<IcStep::IssuerData>>},
    {kCancelling, MSG_TYPE_CANCEL, send<mpos_cancel>},
    {kServicing, MSG_TYPE_FIRMWARE_INFO, send<mpos_read_firmware_info>},
    {kServicing, MSG_TYPE_FIRMWARE_UPDATE, send<mpos_update_firmware_easy>},
    {kServicing, MSG_TYPE_FIRMWARE_PROGRESS, tellFirmwareProgress},
};

constexpr ReplyRoute kReplies[] = {
    {kLocalDecoding, Command::DeviceInfo, answer<MSG_TYPE_GET_DEVICE_INFO, change_server_lib_device_info>},
    {kLocalKeys, Command::DeviceAuth, answer<MSG_TYPE_DEVICE_AUTH, checkDeviceAuth>},
    {kLocalKeys, Command::WorkKeys, answer<MSG_TYPE_SYNC_WORK_KEYS, mpos_parse_sync_workkey>},
    {kReaderKernel, Command::ReadCard, answer<MSG_TYPE_READ_CARD, change_server_lib_get_magcard_data>},
    {kLocalDecoding, Command::Pin, answer<MSG_TYPE_GET_PIN_INFO, change_server_lib_get_pin>},
    {kReaderKernel, Command::IcDebit, onDebitReply},
    {kReaderKernel, Command::ReversalInfo, onReversalReply},
    {kCancelling, Command::Cancel, answer<MSG_TYPE_CANCEL, mpos_parse_status>},
    {kServicing, Command::FirmwareInfo, answer<MSG_TYPE_FIRMWARE_INFO, mpos_parse_read_firmware_info>},
    {kServicing, Command::FirmwareBlock, mpos_parse_update_firmware_easy},
    {kServicing, Command::Random, answer<MSG_TYPE_XLCARD_GET_RANDOM, mpos_parse_get_random>},
    {kNoLocalKeys, Command::DeviceInfo, answer<MSG_TYPE_GET_DEVICE_INFO, mpos_parse_device_info>},
};

}  // namespace

Handled answerDebitReply(const ReaderReply& reply, Handled (*continueDebit)()) {
    if (reply.isSound() && reply.status == kReversalPending)
        return toReader(mpos_get_reversal_info(), MSG_TYPE_IC_CARD_DATA);
    const auto json = change_server_lib_get_iccard_data(reply);
    switch (state().gICTradeStatus) {
        case IcStep::DebitSent:
            if (reply.ok()) return continueDebit();
            [[fallthrough]];
        case IcStep::Continue:
            return toHost(MSG_TYPE_IC_CARD_DATA, json);
        case IcStep::Pin:
            return toHost(MSG_TYPE_IC_PIN, json);
        case IcStep::IssuerData:
            return toHost(MSG_TYPE_IC_ISSUER_DATA, json);
        case IcStep::FirstDebit:
            break;
    }
    return std::nullopt;
}

Routes standardReaderRoutes() {
    return {kRequests, kReplies};
}

}  // namespace vantelo::businesslib
