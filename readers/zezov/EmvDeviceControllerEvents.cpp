#include "readers/zezov/EmvDeviceController.h"
#include "readers/zezov/EnumConversion.h"

namespace vantelo::zezov {
namespace {

using enum Event;
using Delegate = EmvDeviceControllerDelegate;

// What raising an event does to the core.
enum Effect {
    kNone = 0,
    // The event ends an operation, so an application in the background needs the sound no longer.
    kStop = 1,
    // It ends a card read, so the shorter grace applies in the background.
    kClearHistory = 2,
    kEndOfRead = kStop | kClearHistory,
};

// The arguments of the typed calls.

int result(const Wrapper& event) {
    return convertGlobalEmvEnumToEmvDeviceEnum(event.enumValue1);
}

QString errorMessage(const Wrapper& event) {
    return QString(event.stringData1).remove("GlobalEmvEnum_");
}

QVariantMap noData(const Wrapper&) {
    return {};
}

QVariantMap amounts(const Wrapper& event) {
    return {{"amount", event.stringData1}, {"currencyCode", event.stringData2}, {"cashback", event.stringData3}};
}

// Only what the reader has given.
QVariantMap outcome(const Wrapper& event, const char* firstText, const char* secondText, const char* length) {
    QVariantMap values;
    if (event.boolStatus1) values["isSuccess"] = *event.boolStatus1;
    if (!event.stringData1.isNull()) values[firstText] = event.stringData1;
    if (secondText && !event.stringData2.isNull()) values[secondText] = event.stringData2;
    if (event.intValue1 && event.enumValue1 != Global::Pkcs7Padding) values[length] = *event.intValue1;
    return values;
}

QVariantMap iccOutcome(const Wrapper& event) {
    return outcome(event, "ksn", "atr", "atrLength");
}

QVariantMap apduOutcome(const Wrapper& event) {
    return outcome(event, "apdu", nullptr, "apduLength");
}

constexpr auto flag = &Wrapper::isYes;
constexpr auto text = &Wrapper::stringData1;
constexpr auto secondText = &Wrapper::stringData2;
constexpr auto dict = &Wrapper::dictData;

// Calls the method with the values that the getters take from the event.
template <auto kMethod, auto... kGetters>
void call(Delegate& delegate, [[maybe_unused]] const Wrapper& event) {
    (delegate.*kMethod)(std::invoke(kGetters, event)...);
}

constexpr auto kReturnAmountTexts = qOverload<const QString&, const QString&>(&Delegate::onEmvDeviceReturnAmount);
constexpr auto kReturnAmountDict = qOverload<const QVariantMap&>(&Delegate::onEmvDeviceReturnAmount);
constexpr auto kConnected = qOverload<>(&Delegate::onEmvDeviceBTv4Connected);
constexpr auto kConnectedTo = qOverload<const QVariant&>(&Delegate::onEmvDeviceBTv4Connected);

using TypedCall = void (*)(Delegate&, const Wrapper&);

struct Row {
    Event event;
    Effect effect;
    std::array<TypedCall, 2> typedCalls;
};

// An event that is not listed has neither.
// clang-format off
constexpr Row kEvents[] = {
    {PS_onBatteryLow, kNone, {call<&Delegate::onEmvDeviceBatteryLow, result>}},
    {PS_onError, kNone, {call<&Delegate::onEmvDeviceError, result, errorMessage>}},
    {PS_onReturnDeviceHere, kStop, {call<&Delegate::onEmvDeviceDeviceHere, flag>}},
    {PS_onReturnDeviceInfo, kStop, {call<&Delegate::onEmvDeviceReturnDeviceInfo, dict>}},
    {PS_onReturnKsn, kStop, {call<&Delegate::onEmvDeviceReturnKsn, dict>}},
    {PS_onAudioPlugged, kNone, {call<&Delegate::onEmvDeviceDevicePlugged>}},
    {PS_onAudioUnplugged, kNone, {call<&Delegate::onEmvDeviceDeviceUnplugged>}},
    {PS_onAudioNoDeviceDetected, kNone, {call<&Delegate::onEmvDeviceNoDeviceDetected>}},
    {PS_onAudioInterrupted, kNone, {call<&Delegate::onEmvDeviceAudioInterrupted>}},

    {PS_onWaitingForCard, kNone, {call<&Delegate::onEmvDeviceWaitingForCard>}},
    {PS_onReturnCheckCardResult, kEndOfRead, {call<&Delegate::onEmvDeviceReturnCheckCardResult, result, dict>}},
    {PS_onReturnMagStripeCardNumber, kEndOfRead, {call<&Delegate::onEmvDeviceReturnMagStripeCardNumber, result, text>}},
    {PS_onReturnCancelCheckCardResult, kStop, {call<&Delegate::onEmvDeviceReturnCancelCheckCardResult, flag>}},
    {PS_onReturnEmvCardDataResult, kEndOfRead, {call<&Delegate::onEmvDeviceReturnEmvCardDataResult, text>}},
    {PS_onReturnEmvCardNumber, kEndOfRead, {call<&Delegate::onEmvDeviceReturnEmvCardNumber, text>}},

    {PS_onRequestSetAmount, kNone, {call<&Delegate::onEmvDeviceRequestSetAmount>}},
    {PS_onRequestSelectApplication, kNone,
        {call<&Delegate::onEmvDeviceRequestSelectApplication, &Wrapper::applicationNames>}},
    {PS_onRequestPinEntry, kNone, {call<&Delegate::onEmvDeviceRequestPinEntry>}},
    {PS_onRequestFinalConfirm, kNone, {call<&Delegate::onEmvDeviceRequestFinalConfirm>}},
    {PS_onRequestOnlineProcess, kNone, {call<&Delegate::onEmvDeviceRequestOnlineProcess, text>}},
    {PS_onRequestVerifyID, kNone, {call<&Delegate::onEmvDeviceRequestVerifyID, text>}},
    {PS_onRequestCheckServerConnectivity, kNone, {call<&Delegate::onEmvDeviceRequestCheckServerConnectivity>}},
    {PS_onRequestDisplayText, kNone, {call<&Delegate::onEmvDeviceRequestDisplayText, result>}},
    {PS_onRequestClearDisplayText, kNone, {call<&Delegate::onEmvDeviceRequestClearDisplay>}},
    {PS_onReturnTransactionResult, kEndOfRead, {call<&Delegate::onEmvDeviceReturnTransactionResult, result, noData>}},
    {PS_onReturnReversalData, kNone, {call<&Delegate::onEmvDeviceReturnReversalData, text>}},
    {PS_onReturnBatchData, kNone, {call<&Delegate::onEmvDeviceReturnBatchData, text>}},

    {PS_onRequestConfirmAmount, kNone, {call<&Delegate::onEmvDeviceRequestConfirmAmount>}},
    {PS_onReturnAmountConfirmResult, kNone, {call<&Delegate::onEmvDeviceReturnAmountConfirmResult, flag>}},
    {PS_onReturnAmount, kNone, {call<kReturnAmountTexts, text, secondText>, call<kReturnAmountDict, amounts>}},
    {PS_onReturnEnableInputAmountResult, kNone, {call<&Delegate::onEmvDeviceReturnEnableInputAmountResult, flag>}},
    {PS_onReturnDisableInputAmountResult, kNone, {call<&Delegate::onEmvDeviceReturnDisableInputAmountResult, flag>}},
    {PS_onReturnStartPinEntryResult, kNone, {call<&Delegate::onEmvDeviceReturnStartPinEntryResult, flag>}},
    {PS_onReturnPinEntryResult, kNone, {call<&Delegate::onEmvDeviceReturnPinEntryResult, result, text, secondText>}},
    {PS_onReturnEncryptPinResult, kStop, {call<&Delegate::onEmvDeviceReturnEncryptPinResult, text, secondText>}},
    {PS_onReturnEncryptDataResult, kStop, {call<&Delegate::onEmvDeviceReturnEncryptDataResult, text, secondText>}},
    {PS_onReturnInjectSessionKeyResult, kStop, {call<&Delegate::onEmvDeviceReturnInjectSessionKeyResult, flag>}},
    {PS_onReturnPhoneNumber, kStop, {call<&Delegate::onEmvDeviceReturnPhoneNumber, result, text>}},

    {PS_onReturnPowerOnIccResult, kStop, {call<&Delegate::onEmvDeviceReturnPowerOnIccResult, iccOutcome>}},
    {PS_onReturnPowerOffIccResult, kStop, {call<&Delegate::onEmvDeviceReturnPowerOffIccResult, flag>}},
    {PS_onReturnApduResult, kStop, {call<&Delegate::onEmvDeviceReturnApduResult, apduOutcome>}},
    {PS_onReturnDiduzExchangeApduResult, kStop, {call<&Delegate::onEmvDeviceReturnDiduzExchangeApduResult, text>}},
    {PS_onReturnDiduzBatchExchangeApduResult, kStop,
        {call<&Delegate::onEmvDeviceReturnDiduzBatchExchangeApduResult, dict>}},
    {PS_onReturnPowerOnNfcResult, kEndOfRead},
    {PS_onReturnPowerOffNfcResult, kEndOfRead},
    {PS_onReturnNfcDataResult, kEndOfRead},
    {PS_onReturnNfcFelicaDataResult, kEndOfRead},

    {PS_onBTv4DeviceListRefresh, kNone,
        {call<&Delegate::onEmvDeviceBTv4DeviceListRefresh, &Wrapper::foundPeripherals>}},
    {PS_onBTv4Connected, kNone, {call<kConnected>, call<kConnectedTo, &Wrapper::peripheral>}},
    {PS_onBTv4Disconnected, kNone, {call<&Delegate::onEmvDeviceBTv4Disconnected>}},
    {PS_onBTv4ScanTimeout, kNone, {call<&Delegate::onEmvDeviceBTv4ScanTimeout>}},
    {PS_onBTv4ConnectTimeout, kNone, {call<&Delegate::onEmvDeviceBTv4ConnectTimeout>}},
    {PS_onRequestEnableBluetoothInSettings, kNone, {call<&Delegate::onEmvDeviceRequestEnableBluetoothInSettings>}},
    {PS_onRequestPrinterData, kNone, {call<&Delegate::onEmvDeviceRequestPrinterData, &Wrapper::number, flag>}},
    {PS_onReturnPrinterResult, kNone, {call<&Delegate::onEmvDeviceReturnPrinterResult, result>}},
    {PS_onPrinterOperationEnd, kStop, {call<&Delegate::onEmvDevicePrinterOperationEnd>}},
    {PS_onReturnOtaResult, kStop, {call<&Delegate::onEmvDeviceReturnOtaResult, text>}},
    {PS_onReturnReadTerminalSettingResult, kStop},
    {PS_onReturnUpdateTerminalSettingResult, kStop},
};
// clang-format on

Row rowOf(Event event) {
    const auto* found = std::ranges::find(kEvents, event, &Row::event);
    return found == std::end(kEvents) ? Row{event} : *found;
}

}  // namespace

// The delegate is read when a delivery runs, and no reset takes a delivery back.
void EmvDeviceController::raise(Wrapper event) {
    if (!prepareEvent(event)) return;
    const auto deliver = [&](TypedCall call) {
        RunLoop::main().post(*this, [=, this] {
            if (delegate_) call(*delegate_.get(), event);
        });
    };
    deliver([](Delegate& delegate, const Wrapper& wrapper) { delegate.onEmvDeviceGenericCallback(wrapper); });
    applySideEffects(event.callbackName);
    for (const TypedCall call : rowOf(event.callbackName).typedCalls)
        if (call && deliversTypedCalls_) deliver(call);
}

// The delay begins once the reply's acknowledgement has left, so that the application's answer comes after it.
void EmvDeviceController::raiseLater(const Wrapper& event, Duration delay) {
    output_.whenSent([=, this] { RunLoop::main().after(*this, delay, [=, this] { raise(event); }); });
}

void EmvDeviceController::report(const Refusal& refusal) {
    if (refusal.setsIdle) updateControllerState(ControllerState::Idle);
    raise(errorEvent(refusal.type, refusal.message));
}

// False for an event that is not to be delivered.
bool EmvDeviceController::prepareEvent(Wrapper& event) {
    switch (event.callbackName) {
        case PS_onBatteryLow:
            return !isUnknownProduct();
        case PS_onAudioPlugged:
        case PS_onAudioUnplugged:
            resetAfterAudioPluggedAndUnplugged();
            return detectDeviceChange_;
        case PS_onReturnCheckCardResult:
            if (std::exchange(temp_.flags.isGetMagStripeCardNumber, false)) {
                const QString masked = event.dictData.value("maskedPAN").toString();
                event.callbackName = PS_onReturnMagStripeCardNumber;
                event.stringData1 = masked.isEmpty() ? event.dictData.value("PAN").toString() : masked;
            }
            return true;
        default:
            return true;
    }
}

void EmvDeviceController::applySideEffects(Event event) {
    const Effect effect = rowOf(event).effect;
    if (effect & kStop) stopAudioAutomaticallyInBackground();
    if (effect & kClearHistory) temp_.clearCommandHistory();
    if (event == PS_onReturnCancelCheckCardResult) temp_.clearPresetAmountData();
    if (event == PS_onAudioInterrupted) ResetTimerAndResetTempData();
    if (event == PS_onBTv4Connected) settleBTv4Connected();
    if (event == PS_onBTv4Disconnected) settleBTv4Disconnected();
}

}  // namespace vantelo::zezov
