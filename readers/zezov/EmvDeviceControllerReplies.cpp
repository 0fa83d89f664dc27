#include "platform/core/ByteReader.h"
#include "readers/zezov-transport/Checksums.h"
#include "readers/zezov-transport/Conversions.h"
#include "readers/zezov-transport/Tlv.h"
#include "readers/zezov/EmvDeviceController.h"

namespace vantelo::zezov {
namespace {

using enum ControllerState;
using enum CommunicationMode;

constexpr Duration kNextBlockWait = 2s;
// The reader's own card time-out comes first.
constexpr Duration kCardWaitMargin = 1500ms;
constexpr int kMostInitAttempts = 5;
constexpr int kMostAcknowledgementRepeats = 3;

constexpr std::uint16_t kPowerOffNotice = 0x0010;
constexpr std::uint16_t kPrintDataAck = 0x0109;

// The status byte of an API frame.
constexpr std::uint8_t kStatusCodeMask = 0x0F;
constexpr std::uint8_t kBatteryMask = 0xC0;
constexpr std::uint8_t kBatteryLow = 0x40;
constexpr std::uint8_t kBatteryCriticallyLow = 0x80;

std::optional<Wrapper> errorOfStatus(int code, bool lacksPrinter) {
    switch (code) {
        case 0:
        case 15:
            return std::nullopt;
        case 10:
            return errorEvent(Global::CommError, "ErrorType_CommError: Invalid session.");
        case 11:
            return errorEvent(Global::DeviceBusy, "ErrorType_DeviceBusy");
        case 12:
            return errorEvent(Global::InvalidInput, "ErrorType_InvalidInput: Data value not support");
        case 13:
            return errorEvent(Global::CommandNotAvailable,
                              lacksPrinter
                                  ? "ErrorType_CommandNotAvailable: ZezeZuz do not support printer function."
                                  : "ErrorType_CommandNotAvailable: Command not available, please update firmware.");
        default:
            return errorEvent(Global::InvalidInput, "ErrorType_InvalidInput: Unknown Status 01. Please update API.");
    }
}

// Ids from the host have bit 15 set, and a reply to a command has the command's id plus one with that bit clear.
constexpr std::uint16_t kHostBit = 0x8000;

// The command or dialogue answer that a reply answers; empty for what the reader says of its own accord.
CommandName commandAnsweredBy(std::uint16_t reply) {
    const CommandName command = EmvDevice_FormatProtocol::getCommandNameByCommandID((reply | kHostBit) - 1);
    return command.starts_with("HostCmd_") || command.starts_with("HostResult_") ? command : CommandName();
}

// Later blocks begin with data, which may look like anything.
bool isPowerOffNotice(const ChannelResult& frame) {
    const bool beginsApiFrame = frame.maxBlockIndex == 0 || frame.currentBlockIndex == 0;
    return beginsApiFrame && ByteReader(frame.channelData).u16() == kPowerOffNotice;
}

}  // namespace

// Channel frames. One that brings the exchange no further leaves the timer running.

void EmvDeviceController::onChannelDataReceived(const ChannelResult& result) {
    using Kind = ChannelResult::Kind;
    if (result.kind == Kind::BluetoothStartUpResponse) {
        temp_.bluetooth.isCalledInit0x50AfterBT0x55 = true;
        return sendInit();
    }
    if (result.kind == Kind::OldFirmwareCommand) return onOldFirmwareAnswer();
    if (isPowerOffNotice(result)) return;
    if (temp_.command.apiCommandName == kBluetoothStartUp) updateControllerState(CommLinkUninitialized);

    if (result.kind != Kind::Valid)
        generateChannelAck(result.kind == Kind::CrcError ? channel::kCrcError : channel::kFormatError, 0, 0);
    else if (result.channelData.empty() && result.channelStatus == channel::kAck)
        onChannelAck(result);
    else if (result.channelData.empty())
        onChannelNack(result);
    else if (result.maxBlockIndex > 0)
        onBlock(result);
    else
        onApiFrame(result.channelData);
}

void EmvDeviceController::onOldFirmwareAnswer() {
    const bool answersInit = temp_.command.apiCommandName == kInit;
    if (answersInit && temp_.bluetooth.isCalledInit0x50AfterBT0x55) {
        forgetCommand();
        switchToZezeZuz0_BTv4();
        if (transport_.getDebugHexString_ReceivedByte().contains("AAF150F1")) raiseBTv4Connected();
    } else if (answersInit && isInMode(Audio) && legacyCore_) {
        forgetCommand();
        switchToDezErezo0();
        continuePreviousCommandAfterInit();
        if (const auto preset = temp_.amount.presetAmount) setAmount(*preset);
    } else if (isInMode(BTv4)) {
        stopTimerInAllThread();
        switchToZezeZuz0_BTv4();
        if (answersInit) continuePreviousCommandAfterInit();
    }
}

void EmvDeviceController::onChannelAck(const ChannelResult& frame) {
    if (frame.currentBlockIndex < frame.maxBlockIndex) return genericSendBlockCommand(frame.currentBlockIndex + 1);
    if (isAwaiting(Awaited::Reply)) stopTimerInAllThread();
    if (!output_.holdsCommand()) updateControllerState(Idle);
}

// Asks for one block, or for the frame that was sent last.
void EmvDeviceController::onChannelNack(const ChannelResult& frame) {
    if (frame.channelStatus == channel::kBlockMissing) {
        genericSendBlockCommand(frame.currentBlockIndex);
    } else if (temp_.lastAcknowledgement) {
        if (temp_.acknowledgementRepeats == kMostAcknowledgementRepeats) return;
        ++temp_.acknowledgementRepeats;
        output_.add(*temp_.lastAcknowledgement);
    } else if (isAwaiting(Awaited::Reply)) {
        resendCommand(true);
        if (temp_.sendTryLeft < 1) handleTimeout();
    }
}

void EmvDeviceController::onBlock(const ChannelResult& frame) {
    auto& received = temp_.received;
    const int index = frame.currentBlockIndex, last = frame.maxBlockIndex;
    const bool repeatsLastBlock =
        received.isComplete() && index == last && received.inOrder.back() == frame.channelData;
    if (last != received.maxBlockIndex || (received.isComplete() && !repeatsLastBlock)) received = {last};

    const int expected = received.inOrder.size();
    if (index > expected)
        generateChannelAck(channel::kBlockMissing, expected, last);
    else
        generateChannelAck(channel::kAck, index, last);

    if (index != expected || received.isComplete()) {
        if (!received.isComplete() && !timer_.isActive()) startNewTimer(Awaited::NextBlock, kNextBlockWait);
        return;
    }
    received.inOrder.push_back(frame.channelData);
    stopTimerInAllThread();
    if (!received.isComplete()) return startNewTimer(Awaited::NextBlock, kNextBlockWait);

    Bytes whole;
    for (const Bytes& block : received.inOrder) append(whole, block);
    onApiFrame(whole);
}

// API frames

void EmvDeviceController::onApiFrame(ByteView frame) {
    ByteReader in(frame);
    const std::uint16_t id = in.u16();
    const std::uint8_t status = in.u8();
    const std::uint16_t length = in.u16();
    if (in.atEnd()) return onInvalidApiFrame("ApiCmdValidationError_Length");
    if (!checkStatus(id, status)) return onInvalidApiFrame(nullptr);
    if (in.remaining() != length + 1U) return onInvalidApiFrame("ApiCmdValidationError_Length");
    if (!endsWithCrc8(frame)) return onInvalidApiFrame("ApiCmdValidationError_Crc");
    decodeTlvCommandFormat(id, in.take(length));
}

// Reports what the status byte says. False when the reply is not to be read.
bool EmvDeviceController::checkStatus(std::uint16_t id, std::uint8_t status) {
    if (const auto error = errorOfStatus(status & kStatusCodeMask, isZezeZuz() && id == kPrintDataAck)) {
        if (error->enumValue1 == Global::DeviceBusy)
            raiseLater(*error);
        else
            raise(*error);
        return false;
    }
    const std::uint8_t battery = status & kBatteryMask;
    if (battery == kBatteryLow) raise({PS_onBatteryLow, Global::BatteryLow});
    if (battery == kBatteryCriticallyLow) raise({PS_onBatteryLow, Global::BatteryCriticallyLow});
    return battery != kBatteryCriticallyLow;
}

// Without an error's name, the status has already been reported.
void EmvDeviceController::onInvalidApiFrame(const char* error) {
    if (isUnknownProduct()) return repeatInit();
    if (!isAwaiting(Awaited::Card)) endExchange();
    temp_.clearDiduzBatchExApduTempData();
    if (error) report({Global::CommError, QString("EmvDeviceErrorType_CommError - ") + error});
}

// After an answer to the start-up command that identifies no reader.
void EmvDeviceController::repeatInit() {
    if (temp_.command.apiCommandName != kInit) return;
    if (++temp_.receivedInvalidCommandCounter < kMostInitAttempts) return sendInit();
    resetEmvDeviceController();
    report({Global::CommError, "EmvDeviceErrorType_CommError - DeviceNoRespond (Unknown command format)"});
}

void EmvDeviceController::endExchange() {
    stopTimerInAllThread();
    // A command that has not left yet cannot be the one that was answered.
    if (output_.holdsCommand()) return;
    updateControllerState(Idle);
    temp_.wipeCommandData();
    transport_.wipeDebugHexString_SendByte();
}

// Replies

void EmvDeviceController::decodeTlvCommandFormat(std::uint16_t id, ByteView data) {
    const CommandName reply = EmvDevice_FormatProtocol::getCommandNameByCommandID(id);
    const TextDict tags = convertTlvDataToDict(data);
    temp_.addCommandHistory_Received(reply);
    if (reply == kInitResult) return onInitResult(tags);
    if (isUnknownProduct()) return repeatInit();
    if (reply.empty()) {
        ResetTimerAndResetTempData();
        return report({Global::CommError, "EmvDeviceErrorType_CommError: Command not available, please update API."});
    }
    // A slow reader answers every send of a command, and the answer to the last may come once the phone has moved on.
    // It belongs to no exchange now: taken for a reply, it would end the one under way (a card wait, say) and bring
    // stale news to the screen that listens now.
    if (const CommandName asked = commandAnsweredBy(id); !asked.empty() && asked != temp_.command.apiCommandName)
        return;

    // A reader sends its own message again when the acknowledgement has not reached it, and a line may carry one
    // twice. Until the phone's next command the same message is the one already told: it is acknowledged again, and
    // told once, or a card's result would start a second read of the card while the first goes on.
    const CommandName ack = acknowledgementOf(reply);
    if (!ack.empty() && reply == temp_.readerMessage.name && std::ranges::equal(data, temp_.readerMessage.data))
        return generateResponseAck(ack);
    endExchange();
    if (!ack.empty()) {
        temp_.forgetReaderMessage();
        temp_.readerMessage = {reply, toBytes(data)};
        generateResponseAck(ack);
    }
    if (reply == "DeviceAck_SetAmount_0x0207") temp_.amount.isRequestSetAmountByDevice = false;
    if (reply == kCheckCardAck)
        startNewTimer(Awaited::Card, std::chrono::seconds(temp_.product.checkCardTimeout) + kCardWaitMargin);

    for (const Wrapper& event : eventsOf(reply, tags, temp_.flags)) {
        followDialogue(event);
        if (event.callbackName == PS_onReturnDiduzExchangeApduResult && temp_.batch.currKeyOfSentBatch)
            continueBatch(event.stringData1);
        else if (reply == kCheckCardAck)
            raiseLater(event, Duration());
        else
            raiseLater(event);
    }
}

void EmvDeviceController::onInitResult(const TextDict& tags) {
    // A slow reader answers a repeated start-up command twice; the second answer must not end the next exchange.
    if (temp_.command.apiCommandName != kInit && !isUnknownProduct()) return;
    if (!tags.contains("D3")) return repeatInit();

    temp_.receivedInvalidCommandCounter = 0;
    temp_.product.deviceProductID = tags["D3"];
    temp_.product.firmwareMaxReceiveBlockSize = hexStringToInt(tags["DF3A"]);
    const bool completesBluetoothStartUp = temp_.bluetooth.isCalledInit0x50AfterBT0x55;
    forgetCommand();
    updateControllerState(Idle);
    if (completesBluetoothStartUp)
        raiseBTv4Connected();
    else
        continuePreviousCommandAfterInit();
}

void EmvDeviceController::continuePreviousCommandAfterInit() {
    if (Work call = std::exchange(temp_.product.heldBackCall, {}))
        RunLoop::current().after(*this, Duration(), std::move(call));
}

// What the core itself must know of a chip dialogue.
void EmvDeviceController::followDialogue(const Wrapper& event) {
    if (event.callbackName == PS_onRequestSetAmount) temp_.amount.isRequestSetAmountByDevice = true;
    if (event.callbackName == PS_onRequestSelectApplication) temp_.numOfApplicationList = event.applicationNames.size();
    if (event.callbackName == PS_onReturnTransactionResult) {
        ResetTimerAndResetTempData_WithoutCancelPerformSelector();
        temp_.clearPresetAmountData();
    }
}

void EmvDeviceController::continueBatch(const QString& response) {
    auto& batch = temp_.batch;
    batch.batchResponseResultDict.insert(*batch.currKeyOfSentBatch, response);
    if (!batch.batchDataDict.isEmpty()) return sendCommand(kDiduzExchangeApdu, takeNextBatchEntry());
    raiseLater({.callbackName = PS_onReturnDiduzBatchExchangeApduResult, .dictData = batch.batchResponseResultDict});
    temp_.clearDiduzBatchExApduTempData();
}

}  // namespace vantelo::zezov
