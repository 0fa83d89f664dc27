#pragma once

#include "platform/core/ByteReader.h"
#include "sandbox/readers/zezov/ZezovCardWork.h"
#include "sandbox/readers/zezov/ZezovLegacyLink.h"

namespace vantelo::sandbox {

// A ZEZOV reader with old firmware. Its chip dialogue asks for time, amount, application, PIN, identity, confirmation
// and connectivity in this order, each only if it needs it, and then goes online. It checks no PIN itself.
class ZezovLegacyReader : public ZezovLegacyLink {
public:
    // In steps of the battery's converter: 98 per cent.
    static constexpr int kFullBattery = 19000;

    // The serial is an even number of hexadecimal digits.
    explicit ZezovLegacyReader(SandboxAudioJack& jack, QString serial = serials::kZezovLegacy);

    QString serial() const override { return serial_; }
    void setSerial(QString serial) { serial_ = std::move(serial); }
    bool isWaitingForCard() const override { return isWaitingForCard_; }
    void swipe(const Card& card) override;
    void insert(const Card& card) override;
    void swipeBadly();

    const ZezovTransaction& transaction() const { return transaction_; }
    // As it would if the issuer's answer had not reached it.
    void repeatOnlineRequest() { goOnline(); }

    int batteryLevel = kFullBattery;
    bool isCharging = false;
    // The oldest firmware has only the start command without time and amount.
    bool knowsStartWithData = true;
    // It may outwait the phone, whatever time-out it was given.
    bool endsCardWait = true;
    // With more than one, the phone is asked to choose.
    std::vector<std::string> applications = {"PBOC DEBIT"};
    bool asksForIdentity = false;
    bool asksForConnectivity = false;
    // Whether chip data goes in an FID 61 frame.
    bool wrapsChipData = false;
    // The card that lies on the contactless field.
    std::optional<Card> nearbyCard;

private:
    enum class Outcome : std::uint8_t { Approved = 0, Terminated = 1, Declined = 2, Cancelled = 3 };
    using Handler = void (ZezovLegacyReader::*)(ByteReader& in);

    static Handler handlerOf(std::uint8_t command);
    void onRestart() override;
    bool knows(std::uint8_t command) const override;
    void onCommand(std::uint8_t command, ByteView data) override;

    void onCheckCard(ByteReader& in);
    void onCancelCheckCard(ByteReader&) { stopWaitingForCard(); }
    void stopWaitingForCard();
    void endCardWait(std::uint8_t status, ByteView more = {});
    void onGetCardData(ByteReader& in);

    void onStartEmv(ByteReader& in);
    void onStartEmvWithData(ByteReader& in);
    void onTime(ByteReader& in);
    void onAmount(ByteReader& in);
    void onApplication(ByteReader& in);
    void onPin(ByteReader& in);
    void onIdentity(ByteReader& in) { noteYes(in, transaction_.isIdentified); }
    void onConfirmation(ByteReader& in) { noteYes(in, transaction_.isConfirmed); }
    void onConnectivity(ByteReader& in) { noteYes(in, isConnected_); }
    void onOnlineResult(ByteReader& in);
    void beginDialogue();
    void noteAmount(ByteReader& in);
    void noteYes(ByteReader& in, bool& answer);
    void askNext();
    void askForApplication();
    void goOnline();
    void sayChipData(std::uint8_t id);
    void endDialogue(Outcome outcome);

    // ZezovLegacyReaderDevice.cpp
    static Bytes ksn(std::uint8_t key);
    Bytes keySerials() const;
    Bytes cardSerial() const;
    void onGetDeviceInfo(ByteReader& in);
    void onGetKsn(ByteReader& in);
    void onEncryptPin(ByteReader& in);
    void onEncryptData(ByteReader& in);
    void onPowerOnIcc(ByteReader& in);
    void onPowerOffIcc(ByteReader& in);
    void onApdu(ByteReader& in);
    void onExchangeApdu(ByteReader& in);
    void onPowerOnNfc(ByteReader& in);
    void onPowerOffNfc(ByteReader& in);
    void onNfcExchange(ByteReader& in);
    void onReadFelica(ByteReader& in);
    void onReadSetting(ByteReader& in);
    void onUpdateSetting(ByteReader& in);

    QString serial_;
    bool isWaitingForCard_ = false;
    Timer cardWait_;
    std::optional<Card> insertedCard_;
    bool isIccPowered_ = false;
    bool isNfcPowered_ = false;
    bool isInDialogue_ = false;
    bool isConnected_ = false;
    ZezovTransaction transaction_;
    Bytes chipData_;
    // The last cipher block of the data so far.
    Bytes cipherChain_;
    Tags settings_ = {{0x9F1A, "0156"_hex}, {0x9F35, "22"_hex}};
};

}  // namespace vantelo::sandbox
