#pragma once

#include "sandbox/readers/library/LibraryLink.h"

namespace vantelo::sandbox {

// A reader with a gas-utility card in it, which also takes firmware images. It opens the card only to a key holder
// who has proved itself and fetched a session key (TSK). The card's commands are this sandbox's own: the password to
// verify, an offset and a length to read, an offset and the bytes to write; password and bytes go under the TSK.
class GasCardReader : public LibraryLink {
public:
    static constexpr std::uint16_t kExternalAuth = 0xA101, kLoadKeys = 0xA102, kGetTsk = 0xA106, kWrite = 0xC101,
                                   kRead = 0xC102, kVerify = 0xC103, kRandom = 0xE103, kDeviceAuth = 0xE104,
                                   kFirmwareBlock = 0xE2FA;

    // It keeps both keys diversified by its serial.
    GasCardReader(SandboxBluetooth& air, ByteView masterKey, ByteView authKey);

    // It takes no payment cards.
    bool isWaitingForCard() const override { return false; }
    void swipe(const Card&) override {}
    void insert(const Card&) override {}

    Bytes password = "B6 2C 09 00 00 00 00 00"_hex;
    Bytes memory = Bytes(256);
    // The last image that arrived whole.
    Bytes firmware;

private:
    // The data of the reply, or nothing for a refusal.
    using Reply = std::optional<Bytes>;

    Reply drawRandom(const Bytes& body);
    Reply checkHost(const Bytes& body);
    Reply proveSelf(const Bytes& body);
    Reply sendTsk(const Bytes& body);
    Reply loadKeys(const Bytes& body);
    Reply verify(const Bytes& body);
    Reply read(const Bytes& body);
    Reply write(const Bytes& body);
    Reply takeBlock(const Bytes& body);

    Bytes masterKey_, authKey_, random_, tsk_;
    bool isHostProven_ = false, isCardOpen_ = false;
    Bytes image_;
    std::size_t nextBlock_ = 0;
};

}  // namespace vantelo::sandbox
