/*
 * Puts the reader's firmware behind a Bluetooth module with several characteristics. onWrite()
 * sorts what arrives: air-patch commands work on the module's own stores, connection parameters
 * are kept for reading back, and the rest is a byte stream for the reader. That stream gathers in
 * received_ until it holds a whole frame, whose MAC is checked before execute() gets the command.
 */
#include "sandbox/readers/aldun/AldunBluetoothReader.h"

#include "sandbox/wire/Ciphers.h"

namespace vantelo::sandbox {
namespace {

constexpr QUuid kUart(0x49535343, 0xFE7D, 0x4AE5, 0x8F, 0xA9, 0x9F, 0xAF, 0xD2, 0x05, 0xE4, 0x55);
constexpr QUuid kDeviceInformation = bluetoothUuid(0x180A);

// The codes count up from 0x08, so WriteEeprom is 0x0B.
enum AirPatch : std::uint8_t { ReadMemory = 0x08, WriteMemory, ReadEeprom, WriteEeprom, BurstParameters = 0x24 };

constexpr std::size_t kLongestWrite = 45;
constexpr Duration kParameterNegotiation = 700ms;

}  // namespace

const Characteristic AldunBluetoothReader::kWrite{kUart, QUuid("49535343-8841-43F4-A8D4-ECBE34729BB3")};
const Characteristic AldunBluetoothReader::kNotify{kUart, QUuid("49535343-1E4D-4BD9-BA61-23C647249616")};
const Characteristic AldunBluetoothReader::kConnectionParameters{kUart, QUuid("49535343-6DAA-4D02-ABF6-19569ACA69FE")};
const Characteristic AldunBluetoothReader::kAirPatch{kUart, QUuid("49535343-ACA3-481C-91EC-D85E28A60318")};
const Characteristic AldunBluetoothReader::kHardwareRevision{kDeviceInformation, bluetoothUuid(0x2A27)};
const Characteristic AldunBluetoothReader::kFirmwareRevision{kDeviceInformation, bluetoothUuid(0x2A26)};

AldunBluetoothReader::AldunBluetoothReader(SandboxBluetooth& air, const QString& serial)
    : AldunReader(serial), air_(air) {
    // A version 5 UUID is computed from its name, so the same serial has the same identifier in
    // each run.
    peripheral = {QUuid::createUuidV5(kUart, serial).toString(QUuid::WithoutBraces).toUpper(), serial};
    advertisement.localName = serial;
    characteristics = {kHardwareRevision, kFirmwareRevision, kWrite, kNotify, kConnectionParameters, kAirPatch};
}

void AldunBluetoothReader::onUnlinked() {
    // Half a frame from the old link must not run into the first bytes of the next one.
    received_.clear();
    endRead();
}

Bytes AldunBluetoothReader::onRead(const Characteristic& characteristic) {
    if (characteristic == kConnectionParameters) return connectionParameters;
    if (characteristic == kHardwareRevision) return toBytes(asBytes(hardwareRevision));
    return characteristic == kFirmwareRevision ? toBytes(asBytes(firmwareRevision)) : Bytes();
}

void AldunBluetoothReader::onWrite(const Characteristic& characteristic, const Bytes& value) {
    // An empty or overlong write is dropped whole. The code below relies on at least one byte, as
    // front() does in the timer.
    if (value.empty() || value.size() > kLongestWrite) return;
    if (characteristic == kAirPatch) return onAirPatch(value);
    if (characteristic != kConnectionParameters) return onUart(value);
    connectionParameters = value;
    // Until the delay has passed, a read gives back the first byte as it was written; after that
    // it gives 0.
    parametersTakeEffect_ =
        RunLoop::named("sandbox").after(*this, kParameterNegotiation, [this] { connectionParameters.front() = 0; });
}

// A command ends in four bytes of MAC and the four random bytes from which its key is derived.
void AldunBluetoothReader::onUart(ByteView piece) {
    append(received_, piece);
    const std::optional<Bytes> data = takeFrame(received_);
    if (!data || data->size() < 8) return;
    ByteReader in(*data);
    const ByteView command = in.take(data->size() - 8);
    const ByteView mac = in.take(4);
    // The random bytes come with the command, so the key can differ from one command to the next.
    const Bytes workKey = diversify(masterKey, concat("FF00"_hex, in.rest(), "AA55"_hex));
    const Bytes expected = encryptEcb(workKey, fold(command));
    execute(command, std::equal(mac.begin(), mac.end(), expected.begin()));
}

// The answer is a status, the command's code and any data.
void AldunBluetoothReader::onAirPatch(ByteView command) {
    ByteReader in(command);
    const std::uint8_t code = in.u8();
    auto& store = code == ReadMemory || code == WriteMemory ? memory : eeprom;
    std::uint16_t address = in.u16();
    const std::uint8_t length = in.u8();

    Bytes event{0, code};
    if (code == BurstParameters) {
        append(event, "0017 0A"_hex);
    } else if (code == ReadMemory || code == ReadEeprom) {
        append(event, concat(bigEndian(address, 2), length));
        // An address never written reads as 0, because the map creates it on access. After 0xFFFF
        // the address goes on at 0.
        for (int i = 0; i < length; ++i) event.push_back(store[address++]);
    } else if (code == WriteMemory || code == WriteEeprom) {
        // The length must match the bytes that follow, or nothing is stored. 09 2000 02 AA BB puts
        // AA at 0x2000 and BB at 0x2001, and is answered 00 09.
        if (refusesStoreWrites || length != in.remaining())
            event.front() = 1;
        else
            for (const std::uint8_t byte : in.rest()) store[address++] = byte;
    }
    notify(kAirPatch, event);
}

}  // namespace vantelo::sandbox
