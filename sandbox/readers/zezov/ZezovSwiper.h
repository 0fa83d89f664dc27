#pragma once

#include "sandbox/readers/zezov/ZezovAudioReader.h"

namespace vantelo::sandbox {

// One of ZEZOV's older swipers with a PIN pad. It takes a command only after the wake-up tone, checks working keys
// against their check values, and enciphers tracks and PINs under keys that depend on its KSN.
class ZezovSwiper : public ZezovAudioReader {
public:
    explicit ZezovSwiper(SandboxAudioJack& jack) : ZezovAudioReader(jack, ZezovVoice::kSwiperRate) {}

    QString serial() const override;
    bool isWaitingForCard() const override { return mode_ == Mode::Swipe || mode_ == Mode::PadSwipe; }
    void swipe(const Card& card) override;
    // For APDUs; it stays until the reader is unplugged.
    void insert(const Card& card) override { chip_ = card; }
    bool isWaitingForPin() const override { return mode_ == Mode::Pin; }
    void enterPin(const std::string& pin) override;
    void pressCancel() override;
    void onUnplugged() override;

    // The acquirer's side: the PIN in a block of ISO 9564 format 0.
    std::string openPinBlock(ByteView epb, std::string_view pan) const;

    const Bytes ksn = "FFFF2015000003E00001"_hex;
    Bytes masterKey = "11223344556677889900AABBCCDDEEFF"_hex;
    // Every frame that passed its CRC: the command byte, then the data, deciphered if it came enciphered.
    std::vector<Bytes> commands;

protected:
    void onHostFrame(const HostFrame& frame) override;
    void onHostTone(const HostTone& tone) override;

private:
    enum class Mode { Idle, Swipe, PadSwipe, Pin };

    void onCommand(std::uint8_t id, ByteView fields);
    void onGenericCommand(ByteView body);
    void reply(std::uint8_t id, ByteView data);
    void acknowledge(bool isAccepted, Mode next = Mode::Idle);
    std::optional<std::vector<Bytes>> openKeys(ByteView countAndBlocks, std::size_t keyLength) const;
    Bytes padSwipePacket(const Card& card) const;
    Bytes chipResponse(ByteView apdu) const;
    Bytes sessionKey() const;

    Mode mode_ = Mode::Idle;
    bool isAwake_ = false;
    std::string swipedPan_;
    std::optional<Card> chip_;
};

}  // namespace vantelo::sandbox
