#include "readers/zezov-legacy/LegacyValues.h"

#include "platform/core/ByteReader.h"
#include "readers/zezov-transport/Conversions.h"
#include "readers/zezov-transport/Tlv.h"
#include "readers/zezov-transport/TrackData.h"
#include "readers/zezov/Replies.h"

namespace vantelo::zezov::legacy {
namespace {

constexpr std::size_t kUidSize = 12;
constexpr std::size_t kKsnBlockSize = 3 * kKsnSize + kUidSize;
constexpr std::size_t kShortSerialSize = 10;
// Device information has these unused bytes before its serial.
constexpr std::size_t kGapBeforeSerial = 8;
constexpr std::size_t kLongestApplicationName = 40;

using Version = std::pair<int, int>;
constexpr Version kFirstDottedVersion = {8, 3};

struct Model {
    std::uint8_t code;
    std::array<bool, 3> readsTrack;
};
constexpr Model kModels[] = {{0x0C, {true, true, false}}, {0x7B, {true, true, true}}, {0x17, {false, true, true}}};

QVariantMap readKsnBlock(ByteReader& in) {
    QString pinKsn = hexText(in.take(kKsnSize));
    const QString trackKsn = hexText(in.take(kKsnSize)), emvKsn = hexText(in.take(kKsnSize));
    // A reader whose PIN key has no identifier of its own fills that part with eights.
    if (pinKsn.startsWith("888888")) pinKsn.replace(0, 6, emvKsn.left(4) + "01");
    return {{"pinKsn", pinKsn}, {"trackKsn", trackKsn}, {"emvKsn", emvKsn}, {"uid", hexText(in.take(kUidSize))}};
}

// A second, counted serial may follow the first and stands for it.
std::optional<QString> readCountedSerial(ByteReader& in) {
    if (in.atEnd()) return std::nullopt;
    const std::size_t length = in.u8();
    return length <= in.remaining() ? std::optional(hexText(in.take(length))) : std::nullopt;
}

// Within 8.3 it depends on the letter, which the firmware compares as packed decimal.
bool hasSubVersion(Version version, std::uint8_t letter) {
    if (version != kFirstDottedVersion) return version > kFirstDottedVersion;
    return std::atoi(toHex(Bytes{letter}).c_str()) > 5;
}

void addTrackSupport(QVariantMap& info, std::uint8_t modelCode) {
    const auto* model = std::ranges::find(kModels, modelCode, &Model::code);
    if (model == std::end(kModels)) return;
    for (int track = 1; track <= 3; ++track)
        info["isSupportedTrack" + QString::number(track)] = model->readsTrack[track - 1];
}

// False when there is none.
bool addSerial(QVariantMap& info, ByteReader& in) {
    if (in.remaining() < kGapBeforeSerial + kShortSerialSize) return false;
    in.skip(kGapBeforeSerial);
    info["csn"] = hexText(in.take(kShortSerialSize));
    if (const QString counted = readCountedSerial(in).value_or(""); !counted.isEmpty()) info["csn"] = counted;
    return true;
}

}  // namespace

std::optional<Global> checkCardResultOf(std::uint8_t status) {
    // The firmware numbers "reader fault" and "not read" the other way round.
    constexpr int kOffsets[] = {0, 1, 2, 3, 4, 6, 5, 7, 8, 9};
    return status < std::size(kOffsets) ? std::optional(Global::NoCard + kOffsets[status]) : std::nullopt;
}

bool carriesStripeData(Global checkCardResult) {
    return checkCardResult == Global::Swiped || checkCardResult == checkCardResultOf(7) ||
           checkCardResult == checkCardResultOf(8);
}

std::optional<Global> transactionResultOf(std::uint8_t status) {
    constexpr std::pair<int, int> kResults[] = {{0, 71},  {1, 72},  {2, 73},  {3, 74},  {4, 75},
                                                {5, 76},  {6, 81},  {7, 82},  {8, 83},  {9, 80},
                                                {10, 84}, {11, 85}, {12, 86}, {13, 79}, {20, 87}};
    for (const auto& [known, result] : kResults)
        if (known == status) return Global{result};
    return std::nullopt;
}

std::optional<Global> displayTextOf(std::uint8_t code) {
    constexpr int kOtherText = 24;
    const auto text = [](int number) { return Global::FirstDisplayText + (number - 1); };
    switch (code) {
        case 1:
        case 8:
        case 9:
            return std::nullopt;
        case 27:
            return text(28);
        case 31:
            return text(27);
        default:
            return text(code >= 2 && code <= 26 ? code : kOtherText);
    }
}

std::optional<QVariantMap> parseDeviceInfo(ByteView reply) {
    ByteReader in(reply);
    in.skip(1);
    QVariantMap info;
    addTrackSupport(info, in.u8());
    const Version hardware = {in.u8(), in.u8()}, bootLoader = {in.u8(), in.u8()}, version = {in.u8(), in.u8()};
    info["hardwareVersion"] = QString::asprintf("%d.%d", hardware.first, hardware.second);
    info["bootLoaderVersion"] = QString::asprintf("%d.%02d", bootLoader.first, bootLoader.second);
    info["isUsbConnected"] = in.u8() != 0;
    const bool isCharging = in.u8() != 0;
    const QString volts = batteryVoltage(in.u16());
    info["isCharging"] = isCharging;
    info["batteryLevel"] = volts;
    info["batteryPercentage"] = isCharging ? "" : batteryVoltageToPercentage(volts);

    const std::optional<std::uint8_t> letter = in.peek();
    if (!in.ok() || (!letter && version == kFirstDottedVersion)) return std::nullopt;
    QString firmware = QString::asprintf("%d.%d", version.first, version.second);
    if (letter) firmware += (version >= kFirstDottedVersion ? "." : "") + latin1Text(in.take(1));
    if (!in.atEnd()) info["isSupportedNfc"] = (in.u8() & 0x10) != 0;
    if (in.remaining() >= kKsnBlockSize) info.insert(readKsnBlock(in));
    // The sub-version follows the serial; a reply without one gives its first byte.
    const std::optional<std::uint8_t> subVersion = addSerial(info, in) ? in.peek() : reply.front();
    if (subVersion && hasSubVersion(version, letter.value_or(0))) firmware += '.' + hexText(Bytes{*subVersion});
    info["firmwareVersion"] = firmware;
    return info;
}

QVariantMap parseKsn(ByteView reply) {
    if (reply.size() < kKsnBlockSize) return {};
    ByteReader in(reply);
    QVariantMap ksn = readKsnBlock(in);
    const QString serial = hexText(in.take(kShortSerialSize));
    ksn["csn"] = readCountedSerial(in).value_or(serial);
    return ksn;
}

QVariantMap parseSwipe(ByteView packet) {
    TextDict fields = decodeTrackDataPacketFormat(packet, kLegacyClient);
    for (const char* secondSpelling : {"cardHolderName", "track1length", "track2length", "track3length"})
        fields.remove(secondSpelling);
    // The fourth digit only fills the byte.
    if (fields.value("serviceCode").size() == 4) fields["serviceCode"].chop(1);
    QVariantMap card;
    for (const auto& [key, value] : fields.asKeyValueRange()) card[key] = value;
    return card;
}

QVariantMap parseTransactionResult(Global result, ByteView reply) {
    ByteReader in(reply);
    in.skip(1);
    QVariantMap data = {{"TransactionResult", static_cast<int>(result)}, {"IsNewEmvKernel", !in.atEnd()}};
    if (!in.atEnd()) data["ReceiptData"] = hexText(in.take(in.u8()));
    return data;
}

QString cardNumberIn(const QString& tlv) {
    const QString number = convertTlvHexStringToDict(tlv).value("C4", "");
    return number.size() > 1 && number.endsWith('F') ? number.chopped(1) : number;
}

std::optional<QString> parseApplicationName(ByteView piece) {
    const ByteView field = piece.first(std::min(piece.size(), kLongestApplicationName));
    const std::size_t length = std::ranges::find(field, 0) - field.begin();
    if (length == field.size() && length < kLongestApplicationName) return std::nullopt;
    return latin1Text(field.first(length));
}

}  // namespace vantelo::zezov::legacy
