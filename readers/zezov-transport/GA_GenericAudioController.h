#pragma once

#include <QStringList>
#include <memory>

#include "platform/core/RunLoop.h"
#include "platform/core/Shared.h"
#include "readers/zezov-transport/GA_GenericAudioControllerDelegate.h"
#include "readers/zezov-transport/bluetooth/LinkDelegates.h"

namespace vantelo::zezov {

class AE1_AudioController;
class AE1_AudioPlayerAndRecorder;
class AE1_CommandGenerator;
class GA_CommandFormatBuilder;
class GA_ValidateSignalResult;
class StreamReassembler;
enum class AudioEvent;
enum class ValidationState;

// The one transport of the ZEZOV readers. It frames a core's commands in the format of the core's client code, plays
// them on the jack, and hands the validated answers to its one delegate. The stateless helpers that the cores share
// are in Conversions.h, Tlv.h, Checksums.h, TrackData.h and MappingBytes.h.
class GA_GenericAudioController final : public GA_GenericBTv2ControllerDelegate,
                                        public GA_GenericBTv4ControllerDelegate {
public:
    static GA_GenericAudioController& sharedController();

    static QString getAudioEngineVersion();
    static QString getAudioDecoderVersion();
    static QString getGA_GenericAudioControllerVersion();

    // Taking the transport.

    // A delegate brings a released transport back, with client code 2.
    void setDelegate(GA_GenericAudioControllerDelegate* delegate);
    GA_GenericAudioControllerDelegate* delegate() const { return delegate_.get(); }
    void setClientCode(int code);
    void setClientCode(int code, double inputFrequency, double outputFrequency, double outputVolume,
                       int audioCallbackCode, bool isEnableAudio, bool isEnableBTv2, bool isEnableBTv4);
    int objClientCode() const { return objClientCode_; }
    void setSubProtocol(int version);
    void setInputFrequency(int hertz);
    void setOutputFrequency(int hertz);
    void setOutputVolume(double volume);
    void setCmdSetDictForValidation(CmdSetDict commands);
    void setDetectDeviceChange(bool isOn);
    bool detectDeviceChange() const { return detectDeviceChange_; }

    // The audio link.

    bool startGA_GenericAudioController();
    void stopGA_GenericAudioController();
    void stopPlayerAndRecorderAndReset();
    void forceResetIsStartedAudioPlayerAndRecorder() { isStartedAudioPlayerAndRecorder_ = false; }
    void releaseSharedController();
    bool isReleasedAudioResource() const { return isReleasedAudioResource_; }
    AudioState audioState() const { return audioState_; }
    bool isDevicePresent();
    bool isAllowMicrophoneUsage() const;
    bool IsOtherAudioIsPlaying() const;

    // Sending. Each send starts the link if need be, cuts off the signal that is playing, and ends in
    // AudioState::SignalSent or in an event that says why not.

    // For client code 13 only.
    void GenerateAudioCommand(const ChannelRequest& request);
    void GenerateCommand(std::uint8_t cCmdId, bool isResend, ByteView dataOut, int commandFormat = 0);
    void GenerateTone_FreqAndCommand(double frequency, double freqPlayTimeInSecond, std::uint8_t cCmdId, bool isResend,
                                     ByteView dataOut, int commandFormat = 0);
    void GenerateTone_Frequency(double frequency, double playTimeInSecond);
    void GenerateTone_Frequency(double frequency1, double playTimeInSecond1, double frequency2,
                                double playTimeInSecond2);
    void startPowerSignal();
    void stopPowerSignal();
    // The API frame of a command, for a core that cuts it into blocks. Empty when the data does not fit a frame.
    Bytes getChannelData_C11(const ChannelRequest& request) const;
    // Of the last frame built.
    Duration getSignalPlayingTime() const;
    // A signal starts with the next render cycle, so it ends up to one cycle after its playing time has passed.
    bool isSignalPlaying() const;

    // Receiving.

    void validateSignalResult(ByteView byteResult, bool isBTv2Data = false);
    const Bytes& receivedAudioData() const { return receivedAudioData_; }
    // The nominal rate of the decoder that gave the last answer; 0 before the first.
    double receivedFrequency() const { return receivedFrequency_; }
    const std::vector<CommandHistoryEntry>& commandHistory() const { return commandHistory_; }
    void setCommandHistory(std::vector<CommandHistoryEntry> history) { commandHistory_ = std::move(history); }
    void clearCommandHistory() { commandHistory_.clear(); }

    // These two hold whole frames, PINs and card numbers included: they must never reach a log.
    QString getDebugHexString_SendByte() const;
    QString getDebugHexString_ReceivedByte() const;
    // Overwrites the text of the last frame sent, once a PIN in it has arrived.
    void wipeDebugHexString_SendByte();

    // Bluetooth classic.

    bool isBTv2DeviceConnected() const;
    void scanBTv2Device(const QStringList& names, const QStringList& protocolStringArray, int pollingTimeout);
    void scanAndConnectFirstMatch(const QStringList& names, const QStringList& protocolStringArray, int pollingTimeout);
    void connectBTv2(const QVariant& accessory);
    void stopBTv2ConnectionAndReleaseResource();
    void releaseBTv2Resource();
    void sendBTv2Data(std::uint8_t cCmdId, bool isResend, ByteView dataOut);

    // Bluetooth LE.

    bool isBTv4DeviceConnected() const;
    bool isBluetoothEnabled() const;
    bool isBluetoothUnsupported() const;
    bool isCBCentralManagerStatePoweredOff() const;
    bool isConnectingPeripheral() const;
    void scanBTv4Devices(const QStringList& names, int scanTimeout, int minRSSI, float refreshInterval = 1.0F);
    void stopScanBTv4();
    void clearFoundPeripherals();
    QVariantList retrievePeripheralsWithUUID(const QString& uuid);
    QVariantList retrieveConnectedPeripheralsWithServices(const QStringList& services);
    void connectBTv4(const QVariant& peripheral);
    void connectBTv4(const QVariant& peripheral, int characteristicNotFoundTimeout);
    void disconnectBTv4();
    void releaseBTv4Resource();
    QVariant getConnectedPeripheral() const;
    QString convertPeripheralUUIDToNSString(const QVariant& peripheral) const;
    void readRssiOfConnectedDevice();
    // With true, C08 packets are written without waiting for each other.
    void selectWriteWithOrWithoutResponse(bool writeMode);
    void setDelayForWriteWithoutResponse(double seconds);
    void setBleSubDataSize(int size);
    void sendBTv4Data(std::uint8_t cCmdId, bool isResend, ByteView dataOut, int commandFormat = 0);
    void sendBTv4Data(const ChannelRequest& request);

    // What the two links report; relayed to the delegate.

    void onBTv2DeviceDetected() override;
    void onBTv2OpenedSession() override;
    void onBTv2ScanTimeout(const QVariant& accessory, const QVariantList& foundDevices) override;
    void onBTv2DeviceDisconnected() override;
    void onBTv2DataReceived(ByteView payload) override;
    void onBTv2Error(int code) override;
    void onBTv2DeviceListRefresh(const QVariant& accessory, const QVariantList& foundDevices) override;
    void onBTv4ScanTimeout(const QVariantList& foundDevices, const QVariantList& RSSI) override;
    void onBTv4DeviceConnected() override;
    void onBTv4DeviceDisconnectedWithDict(const QVariantMap& details) override;
    void onBTv4DeviceDisconnected(const QVariant& peripheral) override;
    void onBTv4DataReceived(ByteView piece) override;
    void onBTv4Error(int code) override;
    void onBTv4DeviceListRefreshWithDict(const QVariantMap& details) override;
    void onBTv4DeviceListRefresh(const QVariant& peripheral, const QVariantList& foundDevices,
                                 const QVariantList& RSSI) override;
    void onBTv4ReceivedRSSI(int RSSI) override;
    void onBTv4DidWriteValue() override;
    void onBTv4DidUpdateState(int state) override;
    void onBTv4WillRestoreState(const QVariantMap& details) override;
    void onBTv4PeripheralRetrievedByUUID(const QVariantList& peripherals) override;

private:
    using Delegate = GA_GenericAudioControllerDelegate;
    friend class Shared<GA_GenericAudioController>;

    GA_GenericAudioController();
    ~GA_GenericAudioController() override;

    static RunLoop& cmdValidateThread();

    template <class Method, class... Arguments>
    void tell(Method method, const Arguments&... arguments) {
        if (delegate_) (delegate_.get()->*method)(arguments...);
    }

    void initAllObject();
    void updateClientSetting();
    void releaseAudioResource();

    bool isPassedSignalGenerateChecking();
    bool prepareToPlay();
    int wavLength(ByteView frame) const;
    void playCommand(ByteView frame, const CommandHistoryEntry& entry);
    void clearDebugHexStrings();
    void remember(const CommandHistoryEntry& entry);

    RunLoop& validationLoop() const;
    void performInMainThread_SignalEnd();
    void KvoResultHandler_ValidateSignalResult(ValidationState state);
    void KvoResultHandler_AudioController(AudioEvent event);
    void TriggerCallback_AudioStateChange(AudioState state);
    void TriggerCallback_AudioError(TransportEvent event);
    void TriggerCallback_DeviceDetection(bool isPlugged);
    void clearChildControllerTempData();
    void cancelAllCallbackSelector();

    bool usesByteStuffing() const;
    Bytes linkFrame(std::uint8_t cCmdId, bool isResend, ByteView dataOut, int commandFormat);
    void writeAndWait(ByteView bytes, std::optional<Duration> slice);
    void relayInTurn(Work relay);

    Weak<Delegate> delegate_;
    int objClientCode_ = kNoClient;
    AudioState audioState_ = AudioState::Idle;
    bool detectDeviceChange_ = false;
    bool isReleasedAudioResource_ = false;
    bool isStartedAudioPlayerAndRecorder_ = false;
    bool isEnableCommandHistory_ = false;
    bool isObservingAudioController_ = false;
    std::vector<CommandHistoryEntry> commandHistory_;
    Bytes receivedAudioData_;
    double receivedFrequency_ = 0;

    bool isWritingValueBlock_ = false;
    bool skipsWriteWait_ = false;
    std::size_t bleSubDataSize_ = 80;

    // The children live as long as the transport and a release only resets them, so a delegate may release the
    // transport from inside any callback.
    const std::unique_ptr<GA_CommandFormatBuilder> objCommandFormatBuilder_;
    const std::unique_ptr<GA_ValidateSignalResult> objValidateSignalResult_;
    const std::unique_ptr<AE1_AudioController> objAudioController_;
    const std::unique_ptr<AE1_CommandGenerator> objAudioCommandGenerator_;
    const std::unique_ptr<AE1_AudioPlayerAndRecorder> objAudioPlayerAndRecorder_;
    const std::unique_ptr<StreamReassembler> reassembler_;
    // Owns the observations and hops that end with a release.
    Owner attachment_;
    Owner delayedCalls_;
};

}  // namespace vantelo::zezov
