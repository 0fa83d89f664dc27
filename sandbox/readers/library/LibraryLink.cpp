/*
 * Collects incoming bytes into frames, checks them, and hands each sound request to the handler
 * registered for its command. Bluetooth writes and any other link meet in receive(), which keeps
 * an unfinished frame in received_ until its declared length is there. carryOut() then records the
 * request and either refuses it or runs the handler, which may reply at once or later. Replies are
 * framed the same way and leave through the fault switches and transmit(), over otherLink if one
 * is set and otherwise as notifications.
 */
#include "sandbox/readers/library/LibraryLink.h"

#include "platform/core/ByteReader.h"
#include "platform/core/Random.h"
#include "sandbox/wire/Ciphers.h"
#include "sandbox/wire/WireSecrets.h"

namespace vantelo::sandbox {
namespace {

constexpr std::size_t kLongestWrite = 60;
constexpr std::size_t kHeaderSize = 4, kTrailerSize = 3;

// CRC-16/MODBUS, bit by bit.
std::uint16_t crc(ByteView bytes) {
    std::uint16_t sum = 0xFFFF;
    for (std::size_t bit = 0; bit < 8 * bytes.size(); ++bit) {
        const bool carries = (sum ^ bytes[bit / 8] >> bit % 8) & 1;
        sum = sum >> 1 ^ (carries ? 0xA001 : 0);
    }
    return sum;
}

// The length counts only the content, while the checksum covers length and content. Command 0xE101
// with an empty body has the content E1 01 00 00, so the length is 00 04 and the frame takes 4 + 4
// + 3 = 11 bytes.
Bytes framed(ByteView content) {
    const Bytes checked = concat(bigEndian(content.size(), 2), content);
    return concat("03 00"_hex, checked, littleEndian(crc(checked), 2), "40"_hex);
}

}  // namespace

LibraryLink::LibraryLink(SandboxBluetooth& air, QString serial, Service service)
    : air_(&air), serial_(std::move(serial)) {
    const bool isFF00 = service == Service::FF00;
    const QUuid uuid = bluetoothUuid(isFF00 ? 0xFF00 : 0xFFF0);
    write_ = {uuid, bluetoothUuid(isFF00 ? 0xFF01 : 0xFFF2)};
    notice_ = {uuid, bluetoothUuid(isFF00 ? 0xFF02 : 0xFFF1), false, false};
    peripheral = {"library-" + serial_, serial_.left(12)};
    advertisement = {peripheral.name, {uuid}};
    characteristics = {write_, notice_};
}

Bytes LibraryLink::deviceSerial() const {
    return fromHex(serial_.leftJustified(20, '0', true).toStdString()).value_or(Bytes(10));
}

void LibraryLink::setPresent(bool isPresent) {
    if (air_) air_->setInReach(*this, isPresent);
}

bool LibraryLink::isPresent() const {
    return air_ && air_->isInReach(*this);
}

void LibraryLink::onWrite(const Characteristic& characteristic, const Bytes& value) {
    if (characteristic == write_ && value.size() <= kLongestWrite) receive(value);
}

void LibraryLink::receive(ByteView bytes) {
    if (faults.silent) return;
    // A frame begins with a write of its own, so whatever does not begin like one is noise.
    append(received_, bytes);
    if (!received_.empty() && received_.front() != 0x03) received_.clear();
    if (received_.size() < kHeaderSize) return;
    const std::size_t length = received_[2] << 8 | received_[3];
    if (received_.size() < kHeaderSize + length + kTrailerSize) return;

    // Takes all that has arrived, including bytes beyond the frame. These make the comparison with
    // framed(content) fail, so a write that runs on into a second frame loses both, without an
    // answer.
    const Bytes frame = std::exchange(received_, {});
    const ByteView content = ByteView(frame).subspan(kHeaderSize, length);
    ByteReader in(content);
    // The braces guarantee evaluation from left to right, so the command is read before the length
    // of the body.
    const Request request{in.u16(), in.bytes(in.u16()), Clock::elapsed()};
    if (frame == framed(content) && in.ok() && in.atEnd()) carryOut(request);
}

void LibraryLink::carryOut(const Request& request) {
    requests_.push_back(request);
    // extract() removes the entry, so the refusal applies once. The request has been recorded by
    // then, and requests() lists refused commands too.
    if (const auto refusal = refusals_.extract(request.command)) return reply(request.command, refusal.mapped());
    const auto handler = handlers_.find(request.command);
    if (handler == handlers_.end() || Faults::take(faults.refuse)) return reply(request.command, kRefused);
    // Runs a copy, so that a handler may replace its own entry through on() without destroying
    // itself in mid-call.
    Handler(handler->second)(request.body);
}

std::optional<Bytes> LibraryLink::authenticityProof(ByteView authKey, const Bytes& body) {
    if (body.size() != 9 || body.front() != 0x01) return std::nullopt;
    const ByteView challenge = ByteView(body).last(8);
    WireSecrets::note(challenge);
    // The challenge sits between random bytes, 6 + 8 + 2 = 16 in all, and is encrypted under a key
    // that itself depends on the challenge. Six more random bytes follow unencrypted.
    const Bytes proof = concat(Random::bytes(6).value(), challenge, Random::bytes(2).value());
    return concat(encryptEcb(diversify(authKey, challenge), proof), Random::bytes(6).value());
}

Bytes LibraryLink::replyFrame(std::uint16_t command, std::uint8_t status, ByteView data) {
    return framed(concat(bigEndian(command, 2), status, bigEndian(data.size(), 2), data));
}

void LibraryLink::reply(std::uint16_t command, std::uint8_t status, ByteView data) {
    faults.send(
        *this, replyFrame(command, status, data), [this](const Bytes& frame) { transmit(frame); },
        [this] { dropLink(); });
}

void LibraryLink::transmit(ByteView bytes) {
    if (otherLink) return otherLink(bytes);
    notifyInPieces(notice_, bytes, notificationSize);
}

std::vector<LibraryLink::Request> LibraryLink::requests(std::uint16_t command) const {
    std::vector<Request> matching = requests_;
    std::erase_if(matching, [=](const Request& request) { return request.command != command; });
    return matching;
}

}  // namespace vantelo::sandbox
