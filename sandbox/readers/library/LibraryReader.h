#pragma once

#include "sandbox/cards/ChipCard.h"
#include "sandbox/readers/library/LibraryLink.h"

namespace vantelo::sandbox {

// A "0411" reader. It holds only keys diversified by its serial, and reads no card until it has work keys.
// With a keypad, it asks for the PIN of an inserted card that has one; for a swiped card the phone asks it to.
class LibraryReader : public LibraryLink {
public:
    enum class IssuerAnswer { None, Approve, Decline };

    static constexpr std::uint16_t kDeviceInfo = 0xE101, kReadCard = 0xE102, kDeviceAuth = 0xE104, kWorkKeys = 0xE106,
                                   kCancel = 0xE212, kPin = 0xE213, kFirmwareInfo = 0xE221, kDebit = 0xE302,
                                   kReversal = 0xE305, kApdu = 0xD505;
    // How long it waits for a card or a PIN.
    static constexpr Duration kPatience = 60s;
    // What it puts before the PIN block when a chip's PIN is asked for again. They are no data object, so the phone
    // must look for the block.
    static constexpr std::array<std::uint8_t, 2> kPinStepLead{0x41, 0x22};

    explicit LibraryReader(SandboxBluetooth& air, QString serial = serials::kLibrary, Service service = Service::FF00);

    bool isWaitingForCard() const override { return waitingFor_ == kReadCard; }
    void swipe(const Card& card) override;
    void insert(const Card& card) override;
    bool isWaitingForPin() const override { return waitingFor_ == kPin || waitingFor_ == kDebit; }
    void enterPin(const std::string& pin) override;
    void pressCancel() override { endWait(kCancelled); }
    // Ends the wait for a card or a PIN with a status, such as kSwipeFailed.
    void endWait(std::uint8_t status, ByteView data = {});

    // 1 to 6. Models 4 and 5 have no keypad.
    int model = 1;
    bool isBatteryLow = false;
    bool hasPendingReversal = false;
    Bytes authKey;
    std::vector<Bytes> tmks;
    // For a phone that talks to the chip itself: how inserted cards are personalised, and the chip in the slot.
    ChipProfile chipProfile;
    std::optional<ChipCard> chip;

    // What it was told: by the last read-card command, by the last debit, and of the card then debited.
    std::optional<int> tradeType() const { return tradeType_; }
    std::optional<std::int64_t> amountFen() const { return amountFen_; }
    std::optional<std::int64_t> debitedFen() const { return debitedFen_; }
    IssuerAnswer issuerAnswer() const { return issuerAnswer_; }
    const std::optional<Card>& insertedCard() const { return insertedCard_; }
    // The clear work keys by their tags.
    const std::map<std::uint8_t, Bytes>& workKeys() const { return workKeys_; }

protected:
    void onUnlinked() override;

private:
    void tellDeviceInfo();
    void tellFirmwareInfo();
    void authenticate(const Bytes& body);
    void loadWorkKeys(const Bytes& body);

    void readCard(const Bytes& body);
    void askForPin();
    void debit(const Bytes& body);
    void beginDebit(ByteView amount, ByteView time);
    void continueDebit();
    void completeDebit(ByteView answer);
    void passApdu(ByteView body);

    void waitFor(std::uint16_t command);
    void stopWaiting();
    bool hasKeypad() const { return model != 4 && model != 5; }
    Bytes trackBlock(std::initializer_list<std::string> tracks) const;
    Bytes pinBlock(const std::string& pin) const;
    Bytes trackAndPin(const std::string& pin) const;
    Bytes debitAnswer(const std::string& pin);

    std::map<std::uint8_t, Bytes> workKeys_;
    std::optional<std::uint16_t> waitingFor_;
    Timer patience_;

    Bytes tradeRandom_;
    std::optional<int> tradeType_;
    std::optional<std::int64_t> amountFen_, debitedFen_;
    std::optional<Card> insertedCard_;
    Tags chipTags_;
    bool isCardAnswered_ = false;
    IssuerAnswer issuerAnswer_ = IssuerAnswer::None;
};

}  // namespace vantelo::sandbox
