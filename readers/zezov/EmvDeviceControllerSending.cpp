#include "readers/zezov-transport/Conversions.h"
#include "readers/zezov/EmvDeviceController.h"

namespace vantelo::zezov {
namespace {

using enum ControllerState;
using enum CommunicationMode;
using Kind = OutgoingFrame::Kind;

constexpr int kLowFrequency = 3000;
constexpr int kHighFrequency = 11025;
constexpr int kFastAnswerRate = 7350;

// What a channel frame adds to a block, and how many blocks its four-bit index can count.
constexpr std::size_t kBlockOverhead = 10;
constexpr std::size_t kMostBlocks = 16;

struct Patience {
    Duration wait;
    int sends;
};

Patience patienceWith(CommandName command) {
    if (command == kInit) return {1s, 4};
    if (command == kStartEmv) return {3s, 3};
    return {2s, 4};
}

}  // namespace

// The gate

void EmvDeviceController::submit(const Operation& operation) {
    if (!isAllowToSendCommand(operation.command, [this, operation] { submit(operation); })) return;
    if (operation.refusal) return report(*operation.refusal);
    temp_.clearDiduzBatchExApduTempData();
    if (operation.onAccepted) operation.onAccepted();

    const CoreFormat format = getApiCoreFormat();
    if (format == CoreFormat::Legacy && operation.legacy && legacyCore_) operation.legacy(*legacyCore_.get());
    if (format == CoreFormat::ZezeZuz && operation.zezeZuzRefusal) report(*operation.zezeZuzRefusal);
    if (format != CoreFormat::Integrated || !operation.data) return;

    CommandData data = *operation.data;
    if (operation.prepare && !data.refusal()) operation.prepare(data);
    if (data.refusal()) return report(*data.refusal());
    setCommand(operation.command, data.bytes());
    temp_.command.request.isWithResponse = operation.isWithResponse;
    if (operation.isInBlocks)
        handleSendHugeData();
    else
        GenerateNewCommandAndStartNewTimer();
}

void EmvDeviceController::cancel(CommandName cancelled, std::function<void(LegacyCore&)> legacy, Work beforeSending) {
    submit({.command = "HostCmd_GenericCancel_0x8010",
            .data = CommandData().addNumber("DF59", *EmvDevice_FormatProtocol::idOf(cancelled)),
            .legacy = std::move(legacy),
            .prepare = [beforeSending](CommandData&) {
                if (beforeSending) beforeSending();
            }});
}

// Reports why not, or keeps the call and identifies the reader first.
bool EmvDeviceController::isAllowToSendCommand(CommandName command, Work heldBackCall) {
    const auto refuse = [this](Global type, const char* message) {
        report({type, message});
        return false;
    };
    if (!isLinkReady()) return false;
    if (temp_.bluetooth.isCalledInit0x50AfterBT0x55 || temp_.command.apiCommandName == kBluetoothStartUp)
        return refuse(Global::CommLinkUninitialized,
                      "ErrorType_CommLinkUninitialized: BTv4 connection process is not yet completed.");

    if (command != kInit && command != kBluetoothStartUp) {
        if (isUnknownProduct()) {
            temp_.product.heldBackCall = std::move(heldBackCall);
            init0x50();
            return false;
        }
        if (state_ == CommLinkUninitialized)
            return refuse(Global::CommLinkUninitialized, "EmvDeviceErrorType_CommLinkUninitialized");
        if (state_ == WaitingForResponse || getDezErezoControllerState() == WaitingForResponse)
            return refuse(Global::IllegalStateException, "EmvDeviceErrorType_IllegalStateException");
    }
    if (!EmvDevice_FormatProtocol::idOf(command))
        return refuse(Global::CommError, "EmvDeviceErrorType_CommError: Err_URCID_1");
    stopTimerInAllThread();
    updateClientSetting();
    return true;
}

bool EmvDeviceController::isLinkReady() {
    if (transport_.isReleasedAudioResource()) initAllObject();
    if (isInMode(None)) {
        triggerInvalidModeError();
        return false;
    }
    if (isInMode(Audio) && !isAllowMicrophoneUsage()) {
        report({Global::AudioRecordingPermissionDenied, "ErrorType_AudioRecordingPermissionDenied"});
        return false;
    }
    return !isInMode(BTv4) || isBluetoothOn();
}

// Commands

void EmvDeviceController::setCommand(CommandName name, ByteView data) {
    temp_.wipeCommandData();
    temp_.forgetReaderMessage();
    temp_.received = {};
    temp_.command = {name, {.apiCommandID = EmvDevice_FormatProtocol::idOf(name), .apiCommandData = toBytes(data)}};
}

void EmvDeviceController::sendCommand(CommandName name, ByteView data) {
    setCommand(name, data);
    GenerateNewCommandAndStartNewTimer();
}

void EmvDeviceController::init0x50() {
    if (isAllowToSendCommand(kInit)) sendInit();
}

void EmvDeviceController::sendInit() {
    sendCommand(kInit, "10 03E8"_hex);
}

void EmvDeviceController::handleSendHugeData() {
    const auto refuse = [this](const QString& reason) {
        forgetCommand();
        report({Global::InputValueOutOfRange, "ErrorType_InvalidInput_InputValueOutOfRange: " + reason});
    };
    if (temp_.product.firmwareMaxReceiveBlockSize <= kBlockOverhead) return refuse("Invalid block size.");

    const std::size_t blockSize = temp_.product.firmwareMaxReceiveBlockSize - kBlockOverhead;
    Bytes frame = transport_.getChannelData_C11(temp_.command.request);
    if (frame.empty()) return refuse("The command cannot be enciphered.");
    const std::size_t blocks = (frame.size() + blockSize - 1) / blockSize;
    if (blocks > kMostBlocks) return refuse("Data is too long.");
    if (blocks <= 1) return GenerateNewCommandAndStartNewTimer();
    temp_.command.allBlockData = std::move(frame);
    temp_.command.request.maxBlockIndex = blocks - 1;
    genericSendBlockCommand(0);
}

// Does nothing when there is no such block.
void EmvDeviceController::genericSendBlockCommand(int index) {
    auto& [name, request, allBlockData] = temp_.command;
    if (allBlockData.empty() || index > request.maxBlockIndex) return;
    const std::size_t blockSize = temp_.product.firmwareMaxReceiveBlockSize - kBlockOverhead;
    const ByteView rest = ByteView(allBlockData).subspan(std::min(blockSize * index, allBlockData.size()));
    request.currentBlockIndex = index;
    request.apiCommandData = toBytes(rest.first(std::min(blockSize, rest.size())));
    GenerateNewCommandAndStartNewTimer();
}

// The state changes here already, so that a second call in the same turn is refused.
void EmvDeviceController::GenerateNewCommandAndStartNewTimer() {
    stopTimerInAllThread();
    temp_.sendTryLeft = patienceWith(temp_.command.apiCommandName).sends;
    enterStateFor(temp_.command.apiCommandName);
    GenerateCommand(false, true);
}

void EmvDeviceController::resendCommand(bool isStartNewTimer) {
    if (--temp_.sendTryLeft > 0) GenerateCommand(true, isStartNewTimer);
}

void EmvDeviceController::GenerateCommand(bool isResend, bool isStartNewTimer) {
    OutgoingFrame frame{Kind::Command, temp_.command.apiCommandName, temp_.command.request, isStartNewTimer};
    frame.request.isResend = isResend;
    frame.request.isAudioCommand = isInMode(Audio);
    frame.request.isLogChannelCommand = temp_.product.isLogChannelCommand;
    output_.dropCommands();
    output_.add(std::move(frame));
}

// Acknowledgements

void EmvDeviceController::generateChannelAck(int status, int currentBlockIndex, int maxBlockIndex) {
    temp_.acknowledgementRepeats = 0;
    output_.add({.kind = Kind::ChannelAck,
                 .request = {.isAudioCommand = isInMode(Audio),
                             .maxBlockIndex = maxBlockIndex,
                             .currentBlockIndex = currentBlockIndex,
                             .intChannelStatus = static_cast<std::uint8_t>(status)}});
}

void EmvDeviceController::generateResponseAck(CommandName name) {
    temp_.acknowledgementRepeats = 0;
    output_.add({Kind::ResponseAck,
                 name,
                 {.apiCommandID = EmvDevice_FormatProtocol::idOf(name), .isAudioCommand = isInMode(Audio)}});
}

// The send step

void EmvDeviceController::handOver(const OutgoingFrame& frame) {
    frameInHand_ = &frame;
    temp_.lastAcknowledgement = frame.isCommand() ? std::nullopt : std::optional(frame);
    if (frame.isCommand())
        GenerateCommandInSubThread(frame);
    else if (frame.request.isAudioCommand)
        transport_.GenerateAudioCommand(frame.request);
    else
        transport_.sendBTv4Data(frame.request);
    frameInHand_ = nullptr;
}

void EmvDeviceController::GenerateCommandInSubThread(const OutgoingFrame& frame) {
    const ChannelRequest& request = frame.request;
    if (request.isResend) temp_.product.isDeviceRequireLowOutputFreq = true;
    transport_.setOutputFrequency(outputFrequency(frame.name));
    if (frame.isStartNewTimer) startNewTimer(Awaited::Reply, patienceWith(frame.name).wait);

    // The start-up command goes in the old firmware's frame, which every reader understands.
    if (frame.name == kInit && isInMode(BTv4))
        transport_.sendBTv4Data(kInitCommand, false, request.apiCommandData);
    else if (frame.name == kInit)
        transport_.GenerateCommand(kInitCommand, false, request.apiCommandData);
    else if (isInMode(BTv4))
        transport_.sendBTv4Data(request);
    else
        transport_.GenerateAudioCommand(request);
}

int EmvDeviceController::outputFrequency(CommandName command) const {
    if (command == kInit) return kLowFrequency;
    if (getApiCoreFormat() == CoreFormat::Integrated) return kHighFrequency;
    const bool answersFast = static_cast<int>(transport_.receivedFrequency()) == kFastAnswerRate;
    return answersFast && !temp_.product.isDeviceRequireLowOutputFreq ? kHighFrequency : kLowFrequency;
}

// An acknowledgement leaves the state alone: the core is idle after the reply, or already at its next command.
void EmvDeviceController::onAudioStateChange(AudioState state) {
    if (state != AudioState::SignalSent || !frameInHand_ || frameInHand_->kind == Kind::ChannelAck) return;
    temp_.addCommandHistory_Sent(frameInHand_->name);
    if (frameInHand_->isCommand()) enterStateFor(frameInHand_->name);
}

// The core stays idle during the start-up command, so that a later call can replace the one held back.
void EmvDeviceController::enterStateFor(CommandName command) {
    if (command == kInit)
        updateControllerState(Idle);
    else if (temp_.currApiCore == ApiCore::EmvDevice)
        updateControllerState(command == kSendPrintData ? Printing : WaitingForResponse);
}

// The timer

void EmvDeviceController::startNewTimer(Awaited awaited, Duration wait) {
    awaited_ = awaited;
    timer_ = temp_.timerThread().every(*this, wait + transport_.getSignalPlayingTime(),
                                       [this] { Timer_CheckAndNotifyTimeout(); });
}

void EmvDeviceController::stopTimerInAllThread() {
    timer_.cancel();
    output_.dropResends();
}

// With four sends a command goes out at 0, T, 2T and 3T, and the time-out is reported at 5T.
void EmvDeviceController::Timer_CheckAndNotifyTimeout() {
    if (awaited_ == Awaited::NextBlock) {
        const int lastGoodBlock = std::max<int>(std::ssize(temp_.received.inOrder) - 1, 0);
        generateChannelAck(channel::kBlockMissing, lastGoodBlock, temp_.received.maxBlockIndex);
    } else if (awaited_ == Awaited::Reply && temp_.sendTryLeft > 0) {
        resendCommand(false);
    } else {
        handleTimeout();
    }
}

// The sound is started afresh, and the next operation identifies the reader again.
void EmvDeviceController::handleTimeout() {
    const CommandName command = temp_.command.apiCommandName;
    if (isInMode(Audio)) {
        transport_.forceResetIsStartedAudioPlayerAndRecorder();
        transport_.startGA_GenericAudioController();
    }
    updateClientSetting();
    temp_.clearDeviceProductDict();
    ResetTimerAndResetTempData();

    if (command == kCheckCard) {
        raise({PS_onReturnCheckCardResult, Global::NoCard});
    } else if (command == kBluetoothStartUp) {
        disconnectBTv4AndResetState();
        temp_.bluetooth.connectRetryCountBTv4 = 0;
        report({Global::BTv4FailToStart, "EmvDeviceErrorType_BTv4FailToStart: Startup command no response"});
    } else if (!command.empty()) {
        report({Global::CommError, "EmvDeviceErrorType_CommError - DeviceNoRespond"});
    }
}

}  // namespace vantelo::zezov
