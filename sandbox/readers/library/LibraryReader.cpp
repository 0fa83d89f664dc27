/*
 * Sets up the reader's keys and command table, answers the commands that need no card, and keeps
 * the single wait for a card or a PIN. A command that needs the user calls waitFor() and sends no
 * reply; endWait() later answers it with a result, a cancellation or a timeout. Work keys arrive
 * encrypted under one of the tmks and must be loaded before a card can be read.
 */
#include "sandbox/readers/library/LibraryReader.h"

#include "platform/core/ByteReader.h"
#include "sandbox/readers/library/DemoKeys.h"
#include "sandbox/wire/Ciphers.h"

namespace vantelo::sandbox {
namespace {

constexpr std::string_view kModelNames[] = {"NONE", "VT-K10", "VT-K20", "VT-K30", "VT-S40", "VT-S50", "VT-K60"};

}  // namespace

LibraryReader::LibraryReader(SandboxBluetooth& air, QString serial, Service service)
    : LibraryLink(air, std::move(serial), service) {
    const Bytes number = deviceSerial();
    // The last 8 of the 10 serial bytes diversify the keys, so two serials that differ only in the
    // first four digits get the same ones.
    const ByteView factor = ByteView(number).last(8);
    authKey = diversify(library::demoKeys().rootAuth, factor);
    for (const Bytes& root : library::demoKeys().rootTmks) tmks.push_back(diversify(root, factor));

    on(kDeviceInfo, [this](const Bytes&) { tellDeviceInfo(); });
    on(kFirmwareInfo, [this](const Bytes&) { tellFirmwareInfo(); });
    on(kDeviceAuth, [this](const Bytes& body) { authenticate(body); });
    on(kWorkKeys, [this](const Bytes& body) { loadWorkKeys(body); });
    on(kReadCard, [this](const Bytes& body) { readCard(body); });
    on(kPin, [this](const Bytes&) { askForPin(); });
    on(kDebit, [this](const Bytes& body) { debit(body); });
    on(kApdu, [this](const Bytes& body) { passApdu(body); });
    on(kReversal, [this](const Bytes&) {
        hasPendingReversal = false;
        reply(kReversal, kOk);
    });
    on(kCancel, [this](const Bytes&) {
        stopWaiting();
        reply(kCancel, kOk);
    });
}

void LibraryReader::onUnlinked() {
    LibraryLink::onUnlinked();
    stopWaiting();
}

void LibraryReader::tellDeviceInfo() {
    const Bytes hardwareAndVersions = "56544B000001 02 01"_hex, statusAndKeyIndexes = "00 0000000001 0000000002"_hex;
    reply(kDeviceInfo, kOk, concat(hardwareAndVersions, deviceSerial(), statusAndKeyIndexes));
}

void LibraryReader::tellFirmwareInfo() {
    Bytes name = toBytes(asBytes(std::span(kModelNames)[model]));
    // Fills the field to its fixed width: VT-K10 has six characters and gets two zero bytes.
    name.resize(8);
    reply(kFirmwareInfo, kOk, concat(asBytes("2.01 2026-01-15   "), name));
}

void LibraryReader::authenticate(const Bytes& body) {
    const auto proof = authenticityProof(authKey, body);
    reply(kDeviceAuth, proof ? kOk : kRefused, proof.value_or(Bytes()));
}

void LibraryReader::loadWorkKeys(const Bytes& body) {
    ByteReader in(body);
    const std::size_t index = in.u16();
    if (index >= tmks.size()) return reply(kWorkKeys, kRefused);
    // Works on a copy, so that one bad entry leaves the present keys untouched. Tags that the
    // command does not name keep their keys, and a count of 0 succeeds without a change.
    std::map<std::uint8_t, Bytes> keys = workKeys_;
    for (int count = in.u8(); count > 0; --count) {
        const std::uint8_t tag = in.u8();
        const Bytes key = decryptEcb(tmks[index], in.take(in.u8()));
        const std::string checkValue = in.hex(4);
        if (key.size() != 16 || !toHex(encryptEcb(key, Bytes(8))).starts_with(checkValue)) in.fail();
        keys[tag] = key;
    }
    if (!in.ok() || !in.atEnd()) return reply(kWorkKeys, kRefused);
    workKeys_ = keys;
    reply(kWorkKeys, kOk);
}

void LibraryReader::waitFor(std::uint16_t command) {
    waitingFor_ = command;
    patience_ = RunLoop::named("sandbox").after(*this, kPatience, [this] { endWait(kTimedOut); });
}

// Ends the wait without answering the command that began it; after a cancel, only the cancel
// itself gets a reply.
void LibraryReader::stopWaiting() {
    waitingFor_.reset();
    patience_.cancel();
}

void LibraryReader::endWait(std::uint8_t status, ByteView data) {
    if (!waitingFor_) return;
    // The reply must come before stopWaiting(), which clears the command that it answers. With no
    // wait under way nothing is sent, so a late key press has no effect.
    reply(*waitingFor_, status, data);
    stopWaiting();
}

}  // namespace vantelo::sandbox
