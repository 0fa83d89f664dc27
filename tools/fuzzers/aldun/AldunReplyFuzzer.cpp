// The reply parsers of both links, the frame assembler and the Bluetooth module's own values.

#include "platform/devices/Devices.h"
#include "readers/aldun/AldunAudio.h"
#include "readers/aldun/AldunCommunicationManagerBase.h"
#include "readers/aldun/bluetooth/ADBluetoothController.h"
#include "sandbox/readers/aldun/AldunBluetoothReader.h"
#include "tools/fuzzers/Fuzzer.h"

namespace vantelo::fuzz {
namespace {

using namespace aldun;
using sandbox::AldunBluetoothReader;

// Set up at the first call and never freed, so that all inputs share one connection, and what an
// input leaves behind in the managers meets the next. The simulated Bluetooth has to be in
// devices() before openDevice() is called.
AldunBluetoothReader& connectedReader() {
    static auto* reader = [] {
        auto* air = new sandbox::SandboxBluetooth;
        auto* reader = new AldunBluetoothReader(*air);
        devices().bluetooth = air;
        reader->faults.silent = true;
        reader->setPresent(true);
        AldunCommunicationManagerBase::getInstance().openDevice(reader->peripheral.identifier, nullptr, 10000);
        return reader;
    }();
    return *reader;
}

// The set-up byte's bits 0 and 1 choose the customer, and bits 2 and 3 the mode. Of 0x2A, binary
// 101010, the low bits 10 give customer 36 and the next 10 give mode 2. The table has four
// entries, so that no value of the two bits falls outside it.
void parse(AldunFacade& facade, int setup, ByteView frame) {
    constexpr int kCustomers[] = {0, 1, 36, 36};
    const int mode = setup >> 2 & 3;
    facade.setCustomer(kCustomers[setup & 3]);
    // The request comes before its reply is parsed, with the mode taken from the input.
    if (Reply::opOf(frame) == Op::ExtCtrlConOper)
        facade.Request_ExtCtrlConOper(mode, 0, 0, 0, 0, {}, {}, {}, 0);
    else
        facade.stat_DezErezor({.mode = mode, .CtrlMode = Bytes(4, setup)});
    RetData record;
    facade.ParseResult(frame, record);
    facade.getEn23CiDao(frame);
    facade.GetEnPinData(frame);
}

}  // namespace

// A set-up byte, then class, code, status and data.
std::vector<Bytes> seeds() {
    return {
        "12 02A0 00 8A000000 01 02 AABB 00 01 01 00 02 02 31323334 0136 0102030405060708 0101 420300 0001 55 01EE 0102030405060708"_hex,
        "05 02A0 00 A000100000 04 AABBCCDD 0000 02 02 0000 03 01 0177 0188"_hex,
        "20 02A0 00 B0004000 00 01 AA 010203 31323334 00 01EE 0139 00"_hex,
        "2A 0203 00 000200010101 050607 AABB CC DD 39 31323334 0102030405060708"_hex,
        "14 0293 00 08 01AA 01BB 01CC 00 01DD 01EE"_hex,
        "10 091B 00 06005900 01AA 01BB 01CC 039000DD 0A"_hex,
        "10 0200 00 ABCD 56312E30000000"_hex,
        "10 0301 00 11FF22FFFF 08 0102030405060708"_hex,
        "10 0923 00 01 01 AA BBCC"_hex,
        "10 02FF 00 07AA"_hex,
        "00 0008 D9 7E 02 0017"_hex,
    };
}

void run(ByteView input) {
    AldunBluetoothReader& reader = connectedReader();
    auto& bluetooth = AldunCommunicationManagerBase::getInstance();
    ByteReader in(input);
    const int setup = in.u8();
    // Taken before the command is read, so it starts at the class byte. The parsers thus get the
    // same bytes twice: bare, and split into command, status and data for the reader to frame.
    const ByteView raw = input.subspan(in.position());
    const std::uint16_t command = in.u16();
    const std::uint8_t status = in.u8();
    const Bytes framed = reader.replyFrame(command, status, in.rest());

    // Bit 4 counts twice, here and as the low bit of the audio mode: 0x12 gives the Bluetooth kind
    // and mode 1.
    bluetooth.setDeviceKind(setup & 0x10 ? bluetooth.kBluetoothReader : -1);
    AldunAudio::getInstance().setCommmunicatinMode(setup >> 4 & 3);
    for (const ByteView frame : {raw, ByteView(framed)}) {
        parse(bluetooth, setup, frame);
        parse(AldunAudio::getInstance(), setup, frame);
    }
    // Pieces of 1 to 256 bytes, by the set-up byte, make the assembler join a frame at many
    // different cuts.
    reader.notifyInPieces(reader.kNotify, raw, 1 + setup);
    if (const auto& module = bluetooth.controller().connectedPeripheral())
        for (const Characteristic& source : {reader.kAirPatch, reader.kConnectionParameters, reader.kHardwareRevision})
            module->onValue(source, raw, std::nullopt);
    // Lets the work that the pieces and values set off run before the next input.
    runFor(100ms);
}

}  // namespace vantelo::fuzz
