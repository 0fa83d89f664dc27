#pragma once

#include "sandbox/readers/zezov/ZezovCardWork.h"
#include "sandbox/readers/zezov/ZezovChannelReader.h"

namespace vantelo::sandbox {

// A ZEZOV reader with new firmware. Its chip dialogue asks for time, amount, application, PIN, identity and
// confirmation in this order, each only if it needs it, and then goes online. It checks no PIN itself.
class ZezovReader : public ZezovChannelReader {
public:
    // In steps of the battery's converter: 98 and 4 per cent.
    static constexpr int kFullBattery = 19000;
    static constexpr int kFlatBattery = 16400;

    using Transaction = ZezovTransaction;

    // The serial is an even number of hexadecimal digits.
    explicit ZezovReader(SandboxAudioJack& jack, QString serial = serials::kZezov);

    QString serial() const override { return serial_; }
    void setSerial(QString serial) { serial_ = std::move(serial); }
    bool isWaitingForCard() const override { return activity_ == Activity::WaitingForCard; }
    void swipe(const Card& card) override;
    void insert(const Card& card) override;
    void swipeBadly();
    bool isWaitingForPin() const override { return activity_ == Activity::WaitingForPin; }
    void enterPin(const std::string& pin) override;
    void pressCancel() override;
    void onUnplugged() override;

    const Transaction& transaction() const { return transaction_; }
    const Bytes& printed() const { return printed_; }
    // What it enciphers PIN blocks, data and session keys under.
    static Bytes workingKey() { return zezovWorkingKey(); }

    int batteryLevel = kFullBattery;
    bool hasKeypad = false;
    // The longest frame that it says it can receive.
    int receiveBlockSize = 256;
    // With more than one, the phone is asked to choose.
    std::vector<std::string> applications = {"PBOC DEBIT"};
    bool asksForIdentity = false;
    // The card that lies on the contactless field.
    std::optional<Card> nearbyCard;

private:
    enum class Activity { None, WaitingForCard, WaitingForPin, ChipDialogue };
    enum class Outcome : std::uint8_t { Approved = 0, Declined = 2, Cancelled = 3 };

    // A command's data, and the id of its first answer.
    struct Request {
        ByteView data;
        Tags tags;
        std::uint16_t answerId;

        bool has(std::uint32_t tag) const { return tags.contains(tag); }
        Bytes operator[](std::uint32_t tag) const { return has(tag) ? tags.at(tag) : Bytes(); }
        // Of a packed decimal value.
        std::int64_t number(std::uint32_t tag) const;
    };

    void onStartUp() override;
    void onCommand(std::uint16_t id, ByteView data) override;
    void begin(Activity activity, std::int64_t seconds = 0, Work onTimeout = {});
    void acknowledge(const Request& request, bool isAccepted, ByteView more = {});
    Tags identity() const;
    static Bytes listed(const Request& request, const Tags& values);

    void onGetInfo(const Request& request);
    void onCheckCard(const Request& request);
    void endCardWait(std::uint8_t status, ByteView more = {});
    void onCancel(const Request& request);
    void onGetCardData(const Request& request);
    void onStartEmv(const Request& request);
    void onDialogueAnswer(const Request& request);
    void noteAmount(const Request& request);
    void askNext();
    void goOnline();
    void onOnlineResult(const Request& request);
    void endDialogue(Outcome outcome);

    // ZezovReaderDevice.cpp
    void onStartPinEntry(const Request& request);
    void onKeypadMode(const Request& request);
    void endPinEntry(std::uint8_t status, ByteView more = {});
    void onPowerOnIcc(const Request& request);
    void onPowerOnNfc(const Request& request);
    void onPowerOff(const Request& request);
    void onApdu(const Request& request);
    void onDiduzApdu(const Request& request);
    void onEncryptPin(const Request& request);
    void onEncryptData(const Request& request);
    void onInjectSessionKey(const Request& request);
    void onReadSetting(const Request& request);
    void onUpdateSetting(const Request& request);
    void onOta(const Request& request);
    void onEcho(const Request& request);
    void onPrint(const Request& request);

    QString serial_;
    Activity activity_ = Activity::None;
    Timer deadline_;
    int acceptedCards_ = 0;
    // The card last swiped or inserted.
    std::optional<Card> card_;
    bool isCardInserted_ = false;
    std::optional<Card> poweredCard_;
    Transaction transaction_;
    Bytes chipData_;
    Tags settings_ = {{0x9F1A, "0156"_hex}, {0x9F33, "E0F0C8"_hex}, {0x9F35, "22"_hex}};
    Bytes printed_;
};

}  // namespace vantelo::sandbox
