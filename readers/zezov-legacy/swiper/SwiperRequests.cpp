#include "readers/zezov-legacy/swiper/SwiperRequests.h"

#include "readers/zezov-transport/Conversions.h"
#include "readers/zezov-transport/Tlv.h"

namespace vantelo::zezov {
namespace {

const SwiperError kBadWorkingKeys{-8, "ERROR_WORKING_KEYS_INPUT_ERROR"};

constexpr int kMostKeys = 3;
constexpr int kKcvDigits = 6;
constexpr int kAmountDigits = 8;

bool isDesKeyLength(qsizetype bytes) {
    return bytes == 8 || bytes == 16 || bytes == 24;
}

bool areListsSound(const WorkingKeys& keys) {
    return keys.numOfKeys >= 0 && keys.encWorkingKeys.size() >= keys.numOfKeys &&
           keys.encWorkingKeys.size() == keys.kcvOfWorkingKeys.size();
}

// The count, then for each key its usage, the key and its check value.
Bytes keyBlocks(const WorkingKeys& keys, qsizetype kcvDigits = -1) {
    Bytes blocks = concat(keys.numOfKeys);
    for (int i = 0; i < keys.numOfKeys; ++i) {
        append(blocks, concat(Bytes(i < kMostKeys, i), hexStringToBytes(keys.encWorkingKeys[i]),
                              hexStringToBytes(keys.kcvOfWorkingKeys[i].left(kcvDigits))));
    }
    return blocks;
}

SwiperRequest amountField(const QString& amount) {
    const QString units = amount.section(u'.', 0, 0), decimals = amount.section(u'.', 1);
    const SwiperError badFormat = invalidInput(" - Invalid amount format 1.");
    if (decimals.contains(u'.') || amount.contains(u',')) return badFormat;
    if (!isNumeric(units + decimals)) return invalidInput(" - Amount is not numerical.");
    if (units.size() + decimals.size() > kAmountDigits) return invalidInput(" - Amount out of range 1.");
    // An amount finer than a fen is refused rather than rounded: the reader is never given another sum.
    if (decimals.size() > 2) return badFormat;
    const qint64 cents = (units + decimals.leftJustified(2, u'0')).toLongLong();
    if (cents <= 0 || cents > 99'999'999) return invalidInput(" - Amount out of range 2.");
    return hexStringToBytes(QString::number(cents).rightJustified(3, u'0').rightJustified(kAmountDigits, u'F'));
}

// These three give what is wrong, or nothing.
QString masterKeyFault(const WorkingKeys& keys) {
    const auto& [count, keyLength, encKeys, kcvs] = keys;
    if (count < 0 || count > kMostKeys) return "Number of working keys must be between 1 to 3";
    if (encKeys.isEmpty()) return "encWorkingKeys is null";
    if (kcvs.isEmpty()) return "kcvOfWorkingKeys is null";
    if (encKeys.size() != count || kcvs.size() != count) return "The length of working keys not match";
    for (int i = 0; i < count; ++i) {
        if (encKeys[i].isEmpty()) return QString::asprintf("encWorkingKeys[%d] is null", i);
        if (kcvs[i].isEmpty()) return QString::asprintf("kcvOfWorkingKeys[%d] is null", i);
        if (encKeys[i].size() != 2 * qsizetype{keyLength})
            return QString::asprintf("The length of encWorkingKeys[%d] not match keyLength=%d", i, keyLength);
        if (!isDesKeyLength(keyLength))
            return QString::asprintf("Invalid encWorkingKeys[%d], must be 8/16/24 bytes", i);
        if (kcvs[i].size() < kKcvDigits)
            return QString::asprintf("Invalid kcvOfWorkingKeys[%d], must be at least 3 bytes", i);
    }
    return {};
}

QString addKeyRecord(const EncryptionSettings& settings, TextDict& records) {
    enum { kRandomNumber = 2, kDoubleLengthKey, kSingleLengthKey, kStoredKey };
    const int source = *settings.encryptionKeySource;
    if (source == kRandomNumber) {
        if (settings.randomNumber.size() != 8) return "Invalid randomNumber 03";
        records["02"] = settings.randomNumber;
    } else if (source == kDoubleLengthKey || source == kSingleLengthKey) {
        const int keyLength = source == kDoubleLengthKey ? 16 : 8;
        if (settings.encWorkingKey.size() != 2 * keyLength)
            return QString::asprintf("Invalid encWorkingKey length, must be %d bytes", keyLength);
        if (settings.kcvOfWorkingKey.size() != kKcvDigits) return "Invalid kcvOfWorkingKey length, must be 3 bytes";
        records["03"] = settings.encWorkingKey + settings.kcvOfWorkingKey;
    } else if (source == kStoredKey) {
        records["08"] = hexText(concat(settings.keyUsage + 1U));
    }
    return {};
}

QString addRecords(const EncryptionSettings& settings, TextDict& records) {
    if (!settings.encryptionMethod) return "Require encryptionMethod.";
    if (!settings.encryptionKeySource) return "Require encryptionKeySource.";
    if (!settings.encryptionPaddingMethod) return "Require encryptionPaddingMethod.";
    const int method = *settings.encryptionMethod;
    const bool isMac = method >= 4 && method <= 7;
    const std::optional<int>& macLength = settings.macLength;
    if (macLength && macLength != 3 && macLength != 4 && macLength != 8)
        return "Invalid macLength, must be 3, 4 or 8 bytes";
    if (isMac && !macLength) return "Invalid macLength 1.";
    records["01"] = hexText(concat(method + 1U, *settings.encryptionKeySource + 1U,
                                   *settings.encryptionPaddingMethod + 1U, isMac ? *macLength : 8));
    if (QString fault = addKeyRecord(settings, records); !fault.isEmpty()) return fault;

    if (settings.data.isEmpty()) return "Data is null.";
    if (settings.data.size() % 2 != 0) return "Data is not a valid hex string.";
    records["04"] = settings.data;

    const qsizetype vectorDigits = settings.initialVector.size();
    if (vectorDigits == 0 || method < 0 || method > 3) return {};
    if (method >= 2 && vectorDigits != 32) return "Invalid initialVector 2";
    if (vectorDigits != 16 && vectorDigits != 32) return "Invalid initialVector 1";
    records["05"] = settings.initialVector;
    return {};
}

}  // namespace

SwiperError invalidInput(const QString& detail) {
    return {-12, "ERROR_INVALID_INPUT_DATA" + detail};
}

SwiperRequest hexRequest(const QString& hex, const QString& name) {
    if (hex.isEmpty()) return invalidInput(": " + name + " is null.");
    if (hex.size() % 2 != 0) return invalidInput(": Invalid hex format.");
    return hexStringToBytes(hex);
}

SwiperRequest encryptWithWorkingKeyRequest(const QString& data, const QString& randomNumber) {
    if (data.size() != 32) return invalidInput(": Wrong data length.");
    if (randomNumber.size() != 6) return invalidInput(": Wrong random number length.");
    return hexStringToBytes(randomNumber + data);
}

SwiperRequest swipeRequest(const WorkingKeys& keys) {
    if (!areListsSound(keys)) return kBadWorkingKeys;
    return keyBlocks(keys);
}

SwiperRequest padSwipeRequest(const WorkingKeys& keys, const std::optional<QString>& amount) {
    if ((keys.keyLength != 0 && !isDesKeyLength(keys.keyLength)) || keys.numOfKeys > kMostKeys) return kBadWorkingKeys;
    SwiperRequest head = amount ? amountField(*amount) : Bytes();
    if (std::holds_alternative<SwiperError>(head)) return head;
    if (!areListsSound(keys)) return kBadWorkingKeys;
    return concat(std::get<Bytes>(head), keys.keyLength, keyBlocks(keys));
}

SwiperRequest masterKeyRequest(const WorkingKeys& keys) {
    if (const QString fault = masterKeyFault(keys); !fault.isEmpty()) return invalidInput(": " + fault);
    return concat(0x01, keys.keyLength, keyBlocks(keys, kKcvDigits));
}

SwiperRequest encryptionRequest(const EncryptionSettings& settings) {
    TextDict records;
    if (const QString fault = addRecords(settings, records); !fault.isEmpty()) return invalidInput(": " + fault);
    const QString tlv = convertTlvDictToHexString(records);
    if (tlv.isEmpty()) return invalidInput();
    return hexStringToBytes(tlv);
}

std::optional<SwiperError> checkBatch(const SwiperApduBatch& batch) {
    if (batch.isEmpty()) return invalidInput();
    for (const QStringList& entry : batch) {
        if (entry.size() != 3) return invalidInput(": Array of dataDict count is not 3.");
        if (entry[0].size() > 2) return invalidInput(": Length of encryptKeyIdex is larger than 2.");
        if (entry[1].size() > 14) return invalidInput(": Length of dateTimeField is invalid.");
    }
    return std::nullopt;
}

Bytes batchEntryRequest(const QStringList& entry) {
    // The length allows one byte for the key index and seven for the time, however long they are.
    const Bytes apdu = hexStringToBytes(entry[2]);
    return concat(bigEndian(apdu.size() + 8, 2), hexStringToBytes(entry[0]), hexStringToBytes(entry[1]), apdu);
}

}  // namespace vantelo::zezov
