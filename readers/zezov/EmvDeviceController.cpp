#include "readers/zezov/EmvDeviceController.h"

#include "platform/core/Configuration.h"
#include "platform/core/Shared.h"
#include "platform/devices/AppState.h"
#include "platform/devices/Devices.h"
#include "readers/zezov-transport/Conversions.h"
#include "readers/zezov-transport/Tlv.h"
#include "readers/zezov/CoreLog.h"
#include "readers/zezov/IntegratedAPI_Configuration.h"

namespace vantelo::zezov {
namespace {

using enum ControllerState;
using enum CommunicationMode;

const auto kSessionToken = hexSetting("zezov/sessionToken", 5);

constexpr char kOldDezErezo[] = "ProductID_OldFW_DezErezo";
constexpr char kOldZezeZuz[] = "ProductID_OldFW_ZezeZuz";

// How long the audio link outlives the application's time in front.
constexpr Duration kBackgroundGrace = 3s;
constexpr Duration kBackgroundGraceWhileReading = 10s;

enum class Recovery { None, Reset, ResetAndDropLink };

struct TransportFault {
    TransportEvent event;
    Recovery recovery;
    Global error = Global::Missing;
    const char* message = nullptr;
    const char* logLine = nullptr;
};

constexpr TransportFault kTransportFaults[] = {
    {TransportEvent::NoDeviceDetected, Recovery::Reset},
    {TransportEvent::InitialisationFailed, Recovery::ResetAndDropLink, Global::AudioFailToStart,
     "EmvDeviceErrorType_AudioFailToStart: Initialization fail"},
    {TransportEvent::FailedToStart, Recovery::ResetAndDropLink, Global::AudioFailToStart,
     "EmvDeviceErrorType_AudioFailToStart: Err_FTS_1"},
    {TransportEvent::FailedToStop, Recovery::Reset},
    {TransportEvent::NotRunning, Recovery::Reset, Global::CommLinkUninitialized,
     "EmvDeviceErrorType_AudioNotYetStarted: Err_FTS_2"},
    {TransportEvent::NotYetStarted, Recovery::Reset, Global::CommLinkUninitialized,
     "EmvDeviceErrorType_AudioNotYetStarted: Err_FTS_3"},
    {TransportEvent::Stopped, Recovery::Reset},
    {.event = TransportEvent::RouteLost, .logLine = "EmvDeviceLog_RPWR_1"},
    {TransportEvent::Unknown, Recovery::Reset, Global::Unknown, "EmvDeviceErrorType_Unknown: Err_UKN_4"},
    {TransportEvent::OtherAudioIsPlaying, Recovery::ResetAndDropLink, Global::OtherAudioIsPlaying,
     "EmvDeviceErrorType_AudioFailToStart_OtherAudioIsPlaying"},
    {TransportEvent::CrcError, Recovery::Reset, Global::CommError, "EmvDeviceErrorType_CommError: CRC"},
    {TransportEvent::LengthError, Recovery::None, Global::CommError,
     "EmvDeviceErrorType_CommError: Command format error 1.", "EmvDeviceLog_DLNM_Cmd"},
    {TransportEvent::InvalidFrame, Recovery::None, Global::CommError,
     "EmvDeviceErrorType_CommError: Command format error 2.", "EmvDeviceLog_INV_Cmd"},
};

bool isInBackground() {
    return devices().appState && devices().appState->isInBackground();
}

bool readsCard(CommandName command) {
    const QString name = toQString(command);
    return name.contains("startEmv", Qt::CaseInsensitive) || name.contains("checkCard", Qt::CaseInsensitive);
}

}  // namespace

EmvDeviceController& EmvDeviceController::sharedController() {
    static Shared<EmvDeviceController> core([] { return new EmvDeviceController; });
    return *core;
}

EmvDeviceController::EmvDeviceController()
    : output_(temp_.sendAndDecodeThread(), [this](const OutgoingFrame& frame) { handOver(frame); }) {
    initAllObject();
    NotificationCenter::observe(*this, AppState::kDidEnterBackground, [this] { WillResignActiveNotification(); });
    addObserver_WillEnterForegroundNotification();
}

QString EmvDeviceController::getApiBuildNumber() {
    return IntegratedAPI_Configuration::transportBuildNumber() + ".1030.T1";
}

QString EmvDeviceController::getSessionToken() {
    return hexText(kSessionToken());
}

QString EmvDeviceController::getCurrentTimeString() {
    return Clock::now().toString("mm:ss.zzz");
}

QMap<QString, QString> EmvDeviceController::decodeTlv(const QString& tlv) {
    return zezov::decodeTlv(tlv);
}

QString EmvDeviceController::diduzGetIccData(const QString& tlv) {
    return filterTlv(
        tlv, {"9F26", "9F27", "9F10", "9F37", "9F36", "95",   "9A",   "9C", "9F02", "5F2A", "82",   "9F1A", "9F03",
              "9F33", "9F34", "9F35", "9F1E", "84",   "9F09", "9F41", "91", "71",   "72",   "DF31", "9F74", "9F63"});
}

void EmvDeviceController::checkPaperSignatureRequired(const QString& tlv) {
    qCDebug(coreLog) << "EmvDeviceLog_CVM" << convertTlvHexStringToDict(tlv).value("9F34").left(2);
}

// Attachment

void EmvDeviceController::initAllObject() {
    detectDeviceChange_ = true;
    temp_.bluetooth.isConnectingBTDevice = temp_.bluetooth.isRetryingConnectionBTv4 = false;
    updateClientSetting();
    closeLink();
}

// Takes the transport, which the legacy core may have had.
void EmvDeviceController::updateClientSetting() {
    temp_.currApiCore = ApiCore::EmvDevice;
    transport_.setDelegate(this);
    transport_.setClientCode(kIntegratedClient);
    transport_.setCmdSetDictForValidation(EmvDevice_FormatProtocol::GetCmdSetDict());
    transport_.setDetectDeviceChange(true);
}

void EmvDeviceController::setDelegate(EmvDeviceControllerDelegate* delegate) {
    if (!delegate)
        transport_.setDelegate(nullptr);
    else if (transport_.isReleasedAudioResource())
        initAllObject();
    setCallbackType("EmvDevice");
    delegate_ = delegate;
}

void EmvDeviceController::setCallbackType(const QString& type) {
    if (type == "EmvDevice") deliversTypedCalls_ = true;
    if (type == "Generic" || type == "DezErezo" || type == "ZezeZuz") deliversTypedCalls_ = false;
}

std::optional<int> EmvDeviceController::genericEmvDeviceFunction(const GenericCall& call) {
    if (call.functionName == "sendApdu") {
        if (call.enumValue1 == Global::Pkcs7Padding)
            sendApduWithPkcs7Padding(call.stringData1);
        else
            sendApdu(call.stringData1, call.intValue1.value_or(0));
    }
    if (call.functionName == "getDezErezoControllerState") return static_cast<int>(getDezErezoControllerState());
    // The old keypad readers' core has nothing of its own that runs.
    if (call.functionName == "getZezeZuzControllerState") return static_cast<int>(CommLinkUninitialized);
    return std::nullopt;
}

void EmvDeviceController::switchToDezErezo0() {
    temp_.currApiCore = ApiCore::DezErezo0;
    temp_.product.deviceProductID = kOldDezErezo;
    legacyCore_->setDelegate(this);
    legacyCore_->updateControllerDelegateSetting();
    legacyCore_->startAudio();
}

void EmvDeviceController::switchToZezeZuz0_BTv4() {
    temp_.currApiCore = ApiCore::ZezeZuz0;
    temp_.product.deviceProductID = kOldZezeZuz;
}

// State

void EmvDeviceController::updateControllerState(ControllerState state) {
    state_ = state;
    if (state == CommLinkUninitialized && legacyCore_) legacyCore_->updateControllerState(state);
}

void EmvDeviceController::closeLink() {
    setCommMode(None);
    updateControllerState(CommLinkUninitialized);
}

ControllerState EmvDeviceController::getDezErezoControllerState() const {
    return legacyCore_ ? legacyCore_->getDezErezo0ControllerState() : std::min(state_, Idle);
}

QString EmvDeviceController::getControllerStateString(ControllerState state) {
    static const QStringList names = {"CommLinkUninitialized", "Idle", "WaitingForResponse", "Printing"};
    return names.value(static_cast<int>(state), "Uncatched State");
}

void EmvDeviceController::testState_PrintCurrentState() const {
    qCInfo(coreLog, "EmvDevice objEmvDeviceControllerState: %d", static_cast<int>(state_));
}

CoreFormat EmvDeviceController::getApiCoreFormat() const {
    if (temp_.product.deviceProductID == kOldDezErezo) return CoreFormat::Legacy;
    if (temp_.product.deviceProductID == kOldZezeZuz) return CoreFormat::ZezeZuz;
    return CoreFormat::Integrated;
}

bool EmvDeviceController::isZezeZuz() const {
    const QString id = temp_.product.deviceProductID.value_or("");
    return id.startsWith("03") || isZezeZuzPlus() || id == kOldZezeZuz;
}

bool EmvDeviceController::isZezeZuzPlus() const {
    return temp_.product.deviceProductID.value_or("").startsWith("05");
}

// The audio link

bool EmvDeviceController::startAudio() {
    if (isInMode(BTv2) || isInMode(BTv4)) {
        triggerInvalidModeError();
        return false;
    }
    setCommMode(Audio);
    if (!transport_.startGA_GenericAudioController()) {
        closeLink();
        return false;
    }
    setCommMode(Audio);
    if (state_ == CommLinkUninitialized) updateControllerState(Idle);
    if (legacyCore_) legacyCore_->updateControllerState(Idle);
    return true;
}

void EmvDeviceController::stopAudio() {
    if (!isInMode(Audio)) return;
    stopEmvDevice();
    closeLink();
}

bool EmvDeviceController::isDevicePresent() const {
    if (isInMode(BTv2)) return transport_.isBTv2DeviceConnected();
    if (isInMode(BTv4)) return transport_.isBTv4DeviceConnected();
    return isInMode(Audio) && transport_.isDevicePresent();
}

// Says that the link in use, or the lack of one, does not allow what was asked.
void EmvDeviceController::triggerInvalidModeError() {
    constexpr std::pair<Global, const char*> kErrorByMode[] = {
        {Global::CommLinkUninitialized, "EmvDeviceErrorType_CommLinkUninitialized"},
        {Global::InvalidFunctionInAudioMode, "EmvDeviceErrorType_InvalidFunctionInAudioMode"},
        {Global::InvalidFunctionInBTv2Mode, "EmvDeviceErrorType_InvalidFunctionInBTv2Mode"},
        {Global::InvalidFunctionInBTv4Mode, "EmvDeviceErrorType_InvalidFunctionInBTv4Mode"},
    };
    const auto [type, message] = kErrorByMode[static_cast<int>(temp_.communicationMode)];
    report({type, message});
}

void EmvDeviceController::onEvent(TransportEvent event) {
    if (event == TransportEvent::Interrupted) return raise({PS_onAudioInterrupted});
    const auto* fault = std::ranges::find(kTransportFaults, event, &TransportFault::event);
    if (fault == std::end(kTransportFaults)) return;

    if (fault->logLine) qCWarning(coreLog) << fault->logLine;
    if (fault->recovery != Recovery::None) ResetTimerAndResetTempData();
    if (fault->recovery == Recovery::ResetAndDropLink) setCommMode(None);
    if (fault->message) report({fault->error, fault->message});
    if (event == TransportEvent::NoDeviceDetected && isInMode(Audio)) raise({PS_onAudioNoDeviceDetected});
}

// Reset and release

void EmvDeviceController::resetEmvDeviceController() {
    if (legacyCore_) legacyCore_->forgetReader();
    updateClientSetting();
    temp_.clearDeviceProductDict();
    ResetTimerAndResetTempData();
    temp_.clearPresetAmountData();
}

// Events that have been raised still arrive; those that wait on the calling loop do not.
void EmvDeviceController::ResetTimerAndResetTempData() {
    RunLoop::current().cancelDelayed(*this);
    output_.clear();
    forgetCommand();
    temp_.receivedInvalidCommandCounter = 0;
    temp_.clearCmdTempData();
    temp_.clearDiduzBatchExApduTempData();
    temp_.clearCommandHistory();
    if (state_ != CommLinkUninitialized) updateControllerState(Idle);
}

void EmvDeviceController::ResetTimerAndResetTempData_WithoutCancelPerformSelector() {
    stopTimerInAllThread();
    temp_.clearCmdTempData();
    temp_.clearCommandHistory();
    updateControllerState(Idle);
}

// This also ends a Bluetooth start-up, during which the gate refuses everything.
void EmvDeviceController::forgetCommand() {
    stopTimerInAllThread();
    output_.dropCommands();
    temp_.wipeCommandData();
    transport_.wipeDebugHexString_SendByte();
    temp_.command = {};
    temp_.lastAcknowledgement.reset();
    temp_.forgetReaderMessage();
    temp_.bluetooth.isCalledInit0x50AfterBT0x55 = false;
}

// A reader put in or taken out is another reader, or none.
void EmvDeviceController::resetAfterAudioPluggedAndUnplugged() {
    if (isInMode(Audio)) resetEmvDeviceController();
}

void EmvDeviceController::stopEmvDevice() {
    ResetTimerAndResetTempData();
    transport_.stopGA_GenericAudioController();
}

void EmvDeviceController::releaseEmvDeviceController() {
    // Only a Bluetooth link is stopped as such: over audio the Bluetooth stop would be refused with an error.
    if (isInMode(BTv4)) {
        stopScanAndClearFoundPeripheralsBTv4();
        disconnectBTv4AndResetState();
    }
    stopAudio();
    stopEmvDevice();
}

void EmvDeviceController::releaseAudioResource() {
    if (transport_.isReleasedAudioResource()) return;
    stopEmvDevice();
    transport_.setDelegate(nullptr);
    transport_.releaseSharedController();
}

// The background

void EmvDeviceController::WillResignActiveNotification() {
    if (!delegate_ || getApiCoreFormat() != CoreFormat::Integrated) return;
    const bool isReadingCard = std::ranges::any_of(temp_.commandHistoryArray_Sent, readsCard);
    backgroundStop_ = RunLoop::main().after(*this, isReadingCard ? kBackgroundGraceWhileReading : kBackgroundGrace,
                                            [=, this] { stopAudioAfterPressedHome(isReadingCard); });
}

void EmvDeviceController::addObserver_WillEnterForegroundNotification() {
    NotificationCenter::observe(*this, AppState::kDidBecomeActive, [this] { WillEnterForegroundNotification(); });
}

void EmvDeviceController::removeObserver_WillEnterForegroundNotification() {
    NotificationCenter::stopObserving(*this, AppState::kDidBecomeActive);
}

void EmvDeviceController::stopAudioAfterPressedHome(bool isReadingCard) {
    if (!isInBackground() || !isInMode(Audio)) return;
    qCInfo(coreLog) << (isReadingCard ? "EmvDeviceLog_HomeBtn_ST_0" : "EmvDeviceLog_HomeBtn_ST_1");
    stopAudioAutomaticallyInBackground();
    // The link counts as open, so that the next command starts the sound again.
    updateControllerState(Idle);
    setCommMode(Audio);
    if (isReadingCard) report({Global::AudioBackgroundTimeout, "ErrorType_AudioBackgroundTimeout"});
}

void EmvDeviceController::stopAudioAutomaticallyInBackground() {
    if (!isInBackground()) return;
    resetEmvDeviceController();
    stopAudio();
}

}  // namespace vantelo::zezov
