#pragma once

#include <map>

#include "sandbox/links/SandboxBluetooth.h"
#include "sandbox/readers/CardReader.h"

namespace vantelo::sandbox {

// What all readers of the card-payment library have in common: the GATT service, the frames and a table of commands.
// A command is CLASS and CODE as one number, such as 0xE101.
class LibraryLink : public CardReader, public BluetoothDevice {
public:
    enum class Service { FF00, FFF0 };
    enum Status : std::uint8_t {
        kOk = 0x00,
        kRefused = 0x01,
        kReversalPending = 0x40,
        kChipSwiped = 0x58,
        kBatteryLow = 0x5A,
        kChipFailed = 0x91,
        kTimedOut = 0x92,
        kSwipeFailed = 0x93,
        kCancelled = 0x99,
        kChipInserted = 0xA0,
    };
    struct Request {
        std::uint16_t command;
        Bytes body;
        Duration time;
    };
    using Handler = std::function<void(const Bytes& body)>;

    // It advertises the first 12 characters of the serial, and is out of reach until setPresent(true).
    LibraryLink(SandboxBluetooth& air, QString serial, Service service);

    QString serial() const override { return serial_; }
    // The 10 bytes by which it names itself: the serial's digits, filled up with zeros.
    Bytes deviceSerial() const;
    void setPresent(bool isPresent) override;
    bool isPresent() const override;
    bool isInUse() const override { return isLinked(); }

    // Adds a command, or replaces one. Any that has no handler is refused.
    void on(std::uint16_t command, Handler handler) { handlers_[command] = std::move(handler); }
    // Answers the next such command with a bare status, and does not carry it out.
    void refuseNext(std::uint16_t command, std::uint8_t status) { refusals_[command] = status; }
    // Through the fault switches; transmit() goes round them.
    void reply(std::uint16_t command, std::uint8_t status, ByteView data = {});
    void transmit(ByteView bytes);
    static Bytes replyFrame(std::uint16_t command, std::uint8_t status, ByteView data = {});

    // For a link other than Bluetooth: what arrives over it, and where replies then go.
    void receive(ByteView bytes);
    std::function<void(ByteView)> otherLink;

    // The sound requests heard so far.
    const std::vector<Request>& requests() const { return requests_; }
    std::vector<Request> requests(std::uint16_t command) const;
    // So that a long run does not keep every request it ever heard.
    void forgetRequests() { requests_.clear(); }

    std::size_t notificationSize = 20;

protected:
    // The data that answers a device authentication command; nothing for a malformed one.
    static std::optional<Bytes> authenticityProof(ByteView authKey, const Bytes& body);

    void onUnlinked() override { received_.clear(); }
    void onWrite(const Characteristic& characteristic, const Bytes& value) override;

private:
    void carryOut(const Request& request);

    Weak<SandboxBluetooth> air_;
    QString serial_;
    Characteristic write_, notice_;
    Bytes received_;
    std::map<std::uint16_t, Handler> handlers_;
    std::map<std::uint16_t, std::uint8_t> refusals_;
    std::vector<Request> requests_;
};

}  // namespace vantelo::sandbox
