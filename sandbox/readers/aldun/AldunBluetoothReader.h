/*
 * Joins the reader's firmware to a simulated Bluetooth peripheral, whose stores, keys and
 * revisions can be set from outside.
 */
#pragma once

#include "sandbox/links/SandboxCentral.h"
#include "sandbox/readers/aldun/AldunReader.h"

namespace vantelo::sandbox {

// An "AC00" reader behind its Bluetooth module. It starts switched off, and advertises its serial as its name.
class AldunBluetoothReader : public AldunReader, public BluetoothDevice {
public:
    static const Characteristic kWrite, kNotify, kConnectionParameters, kAirPatch, kHardwareRevision, kFirmwareRevision;

    explicit AldunBluetoothReader(SandboxBluetooth& air, const QString& serial = serials::kAldun);

    void setPresent(bool isPresent) override { air_.setInReach(*this, isPresent); }
    // Being in reach is not being linked: isInUse() tells whether there is a link.
    bool isPresent() const override { return air_.isInReach(*this); }
    bool isInUse() const override { return isLinked(); }

    // Commands are checked under keys derived from this one, so the sender must hold the same
    // value.
    Bytes masterKey = "3fec47160af9b506c20934cb0df434c0"_hex;
    std::string hardwareRevision = "5050_SPP";
    std::string firmwareRevision = "2023020";
    // The module's own stores, which the air-patch commands reach.
    std::map<std::uint16_t, std::uint8_t> memory, eeprom;
    bool refusesStoreWrites = false;
    Bytes connectionParameters = "00 1000 2000 0000 C800"_hex;

private:
    void onUnlinked() override;
    void onWrite(const Characteristic& characteristic, const Bytes& value) override;
    Bytes onRead(const Characteristic& characteristic) override;

    void transmit(const Bytes& frame) override { notifyInPieces(kNotify, frame); }
    // Asks only for the link to be dropped and does not itself take the reader out of reach.
    void breakLink() override { dropLink(); }

    void onUart(ByteView piece);
    void onAirPatch(ByteView command);

    SandboxBluetooth& air_;
    // Bytes of a command frame that is not yet whole, kept from one write to the next.
    Bytes received_;
    Timer parametersTakeEffect_;
};

}  // namespace vantelo::sandbox
