/*
 * Plays a card reader that guards its card and its keys by a chain of steps. The host draws a
 * random and proves itself with it; only then may it fetch the key in tsk_ or load new master
 * keys. With tsk_ it can read the card, and after verify() also write it. Firmware blocks come in
 * by a numbered sequence of their own. Each handler returns its reply data, or nothing to refuse.
 */
#include "sandbox/readers/library/GasCardReader.h"

#include "platform/core/ByteReader.h"
#include "platform/core/Random.h"
#include "sandbox/cards/RsaKey.h"
#include "sandbox/wire/Ciphers.h"
#include "sandbox/wire/WireSecrets.h"

namespace vantelo::sandbox {

GasCardReader::GasCardReader(SandboxBluetooth& air, ByteView masterKey, ByteView authKey)
    : LibraryLink(air, "041180000042", Service::FFF0) {
    const Bytes number = deviceSerial();
    // The keys belong to this one reader: they are derived from its serial without the first two
    // bytes.
    masterKey_ = diversify(masterKey, ByteView(number).subspan(2));
    authKey_ = diversify(authKey, ByteView(number).subspan(2));

    const std::map<std::uint16_t, Reply (GasCardReader::*)(const Bytes&)> commands = {
        {kRandom, &GasCardReader::drawRandom},
        {kExternalAuth, &GasCardReader::checkHost},
        {kDeviceAuth, &GasCardReader::proveSelf},
        {kGetTsk, &GasCardReader::sendTsk},
        {kLoadKeys, &GasCardReader::loadKeys},
        {kVerify, &GasCardReader::verify},
        {kRead, &GasCardReader::read},
        {kWrite, &GasCardReader::write},
        {kFirmwareBlock, &GasCardReader::takeBlock},
    };
    for (const auto& command : commands) {
        // The entry is captured by value, because the map is gone once the constructor ends.
        on(command.first, [this, command](const Bytes& body) {
            const Reply data = (this->*command.second)(body);
            reply(command.first, data ? kOk : kRefused, data.value_or(Bytes()));
        });
    }
}

GasCardReader::Reply GasCardReader::drawRandom(const Bytes& body) {
    if (body.size() != 1) return std::nullopt;
    random_ = Random::bytes(body.front()).value();
    WireSecrets::note(random_);
    return random_;
}

// A random serves once.
GasCardReader::Reply GasCardReader::checkHost(const Bytes& body) {
    // The host has to return the random enciphered under the master key. A wrong answer also takes
    // back an earlier proof.
    isHostProven_ = body.size() == 8 && body == encryptEcb(masterKey_, std::exchange(random_, {}));
    return isHostProven_ ? Reply(Bytes()) : std::nullopt;
}

GasCardReader::Reply GasCardReader::proveSelf(const Bytes& body) {
    return authenticityProof(authKey_, body);
}

GasCardReader::Reply GasCardReader::sendTsk(const Bytes& body) {
    ByteReader in(body);
    // The public exponent stands in the private one's place, so applyPrivate() performs the public
    // operation with the host's key.
    const RsaKey key{.modulus = in.bytes(in.u16()), .privateExponent = "01 00 01"_hex};
    if (!isHostProven_ || key.modulus.size() != 128 || !in.atEnd()) return std::nullopt;
    // With these 16 bytes the block below comes to 2 + 109 + 1 + 16 = 128, the size of the
    // modulus.
    tsk_ = Random::bytes(16).value();
    // PKCS #1 block type 2, raised to the public exponent.
    const Bytes block = concat("00 02"_hex, Bytes(109, 0x5C), "00"_hex, tsk_);
    // Four bytes of an enciphered zero block let the host confirm that it recovered the same key.
    Bytes checkValue = encryptEcb(tsk_, Bytes(8));
    checkValue.resize(4);
    return concat(key.applyPrivate(block), checkValue);
}

GasCardReader::Reply GasCardReader::loadKeys(const Bytes& body) {
    // checkHost() has used up its random, so the host must draw another of eight bytes before
    // loading keys. The body is 40 bytes of cipher and 4 of MAC.
    if (!isHostProven_ || random_.size() != 8 || body.size() != 44) return std::nullopt;
    const Bytes session = diversify(masterKey_, std::exchange(random_, {}));
    const ByteView block = ByteView(body).first(40), mac = ByteView(body).last(4);
    if (!toHex(retailMac(session, concat("A1 02 00 2C"_hex, block))).starts_with(toHex(mac))) return std::nullopt;
    const Bytes clear = decryptEcb(session, block);
    ByteReader in(clear);
    const Bytes head = in.bytes(4), master = in.bytes(16), auth = in.bytes(16);
    if (head != "23 10 01 82"_hex || in.bytes(4) != "80 00 00 00"_hex) return std::nullopt;
    // Both keys change together, after the last check. The next proof has to use the new master
    // key.
    masterKey_ = master;
    authKey_ = auth;
    return Bytes();
}

GasCardReader::Reply GasCardReader::verify(const Bytes& body) {
    // A wrong password closes a card that was open.
    isCardOpen_ = !tsk_.empty() && decryptEcb(tsk_, body) == password;
    return isCardOpen_ ? Reply(Bytes()) : std::nullopt;
}

GasCardReader::Reply GasCardReader::read(const Bytes& body) {
    if (tsk_.empty() || body.size() != 2) return std::nullopt;
    ByteReader card(memory);
    card.skip(body[0]);
    const ByteView content = card.take(body[1]);
    return card.ok() ? Reply(encryptEcb(tsk_, padded(content))) : std::nullopt;
}

GasCardReader::Reply GasCardReader::write(const Bytes& body) {
    if (!isCardOpen_ || body.empty()) return std::nullopt;
    const Bytes content = decryptEcb(tsk_, ByteView(body).subspan(1));
    // The first byte is the offset, and content that would run past the end is refused whole. tsk_
    // is set here, since verify() opens no card without it.
    if (content.empty() || body[0] + content.size() > memory.size()) return std::nullopt;
    std::ranges::copy(content, memory.begin() + body[0]);
    return Bytes();
}

// A block that comes again because its reply was lost is acknowledged and not kept twice.
GasCardReader::Reply GasCardReader::takeBlock(const Bytes& body) {
    if (body == "0000 07 5A"_hex) {
        image_.clear();
        nextBlock_ = 1;
        return Bytes();
    }
    ByteReader in(body);
    const std::size_t counter = in.u16();
    const std::uint16_t typeAndMarker = in.u16();
    const Bytes content = toBytes(in.rest());
    // With nextBlock_ at 4, block 3 is a repeat, block 4 is taken and any other is refused.
    if (counter + 1 == nextBlock_) return Bytes();
    if (counter != nextBlock_) return std::nullopt;
    // The closing block puts the gathered image in force. Data blocks hold 1 to 256 bytes, and
    // after one that leaves the image off a multiple of 256 no more data is taken.
    if (typeAndMarker == 0x07A5 && content == "F5 5F"_hex)
        firmware = image_;
    else if (typeAndMarker == 0x0700 && !content.empty() && content.size() <= 256 && image_.size() % 256 == 0)
        append(image_, content);
    else
        return std::nullopt;
    ++nextBlock_;
    return Bytes();
}

}  // namespace vantelo::sandbox
