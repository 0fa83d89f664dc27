#include "sdk/BusinessLib/Pboc/RecordReading.h"

#include "sdk/BusinessLib/Pboc/Apdu.h"
#include "sdk/BusinessLib/Pboc/DataObjects.h"
#include "sdk/BusinessLib/Pboc/Numbers.h"

namespace vantelo::businesslib::pboc {
namespace {

// The longest PAN and its separator.
constexpr std::size_t kTrackStartDigits = 20;

std::uint8_t sfiOf(const AflEntry& entry) {
    return entry.sfiByte >> 3;
}

Status post_read_afl(const AflEntry& entry) {
    const bool isSound = sfiOf(entry) >= 1 && sfiOf(entry) <= kLastSfi && entry.firstRecord != 0 &&
                         entry.lastRecord >= entry.firstRecord &&
                         entry.authenticatedRecords <= entry.lastRecord - entry.firstRecord + 1;
    return isSound ? kOk : kFormatError;
}

Status addStaticData(Transaction& transaction, ByteView data) {
    if (transaction.staticData.size() + data.size() > kLongestStaticData) return kFormatError;
    append(transaction.staticData, data);
    return kOk;
}

Status storeElement(DataRecord& cardinfo, const DataObject& object) {
    DataElement* element = cardinfo.find(object.tag);
    if (!element) return kOk;
    if (element->isPresent()) return kDuplicateData;
    if (object.value.empty() && !(element->item().requirements & kAlways)) return kOk;
    if (!element->item().allows(object.value.size())) return kFormatError;
    element->set(object.value);
    return kOk;
}

// A record of an issuer's own file is not read, only authenticated.
Status takeProprietaryRecord(Transaction& transaction, ByteView record) {
    if (!record.empty() && record[0] == tag::kRecord) return addStaticData(transaction, record);
    transaction.odaFailed = true;
    return kOk;
}

Status emv_read_afl_retdata(Kernel& k, const CardResponse& response, std::uint8_t sfi, bool isAuthenticated) {
    if (!response.ok()) return kCardRefused;
    if (sfi > kLastEmvSfi) return isAuthenticated ? takeProprietaryRecord(k.sys_val, response.data) : kOk;

    const auto record = onlyObject(response.data);
    const auto objects = record && record->tag == tag::kRecord ? parseObjects(record->value) : std::nullopt;
    if (!objects) return kFormatError;
    if (isAuthenticated && addStaticData(k.sys_val, record->value)) return kFormatError;
    for (const DataObject& object : *objects)
        if (const Status status = storeElement(k.cardinfo, object)) return status;
    return kOk;
}

Status readFile(Kernel& k, const AflEntry& entry) {
    if (const Status status = post_read_afl(entry)) return status;
    for (int record = entry.firstRecord; record <= entry.lastRecord; ++record) {
        const CardResponse response = iso7816_read_record(record, recordReference(sfiOf(entry)));
        const bool isAuthenticated = record < entry.firstRecord + entry.authenticatedRecords;
        if (const Status status = emv_read_afl_retdata(k, response, sfiOf(entry), isAuthenticated)) return status;
    }
    return kOk;
}

bool trackMatchesPan(const DataRecord& cardinfo) {
    const std::string track = EMVbcd_to_asc(cardinfo[tag::kTrack2].value(), kTrackStartDigits);
    const std::string pan = compressedDigits(cardinfo[tag::kPan].value());
    return EMVStrPos(track, 'D') == pan.size() && track.starts_with(pan);
}

Status deal_afl_data(Kernel& k) {
    const DataRecord& card = k.cardinfo;
    if (!card.meets(kAlways) || (card.has(tag::kTrack2) && !trackMatchesPan(card))) return kFormatError;
    if (card.has(tag::kStaticTagList)) {
        if (!card[tag::kStaticTagList].equals(encodeTag(tag::kAip)))
            k.sys_val.odaFailed = true;
        else if (addStaticData(k.sys_val, card[tag::kAip].value()))
            return kFormatError;
    }
    return card[tag::kCvmList].value().size() % 2 == 0 ? kOk : kFormatError;
}

}  // namespace

Status pboc_read_appdata(Kernel& k) {
    k.sys_val.odaFailed = false;
    k.sys_val.staticData.clear();
    for (const AflEntry& entry : k.sys_val.afl)
        if (const Status status = readFile(k, entry)) return status;
    if (const Status status = deal_afl_data(k)) return status;
    if (k.isElectronicCash()) {
        fetchElement(k.cardinfo[tag::kCashBalance]);
        fetchElement(k.cardinfo[tag::kCashResetThreshold]);
    }
    return kOk;
}

}  // namespace vantelo::businesslib::pboc
