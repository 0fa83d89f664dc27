#include "sdk/BusinessLib/Pboc/RecordStore.h"

#include <algorithm>

#include "platform/core/ByteReader.h"
#include "sdk/BusinessLib/Pboc/Hooks.h"

namespace vantelo::businesslib::pboc {
namespace {

constexpr std::size_t kHeaderOffset = 3072, kHeaderBytes = 3, kFirstSlotOffset = 3104;
constexpr std::uint8_t kHeaderMark = 0x5A;
constexpr std::uint16_t kMostRecords = 10000;
constexpr int kWriteAttempts = 5;

std::size_t offsetOf(std::uint16_t slot) {
    return kFirstSlotOffset + TradeRecord::kBytes * slot;
}

bool writeAndVerify(std::size_t offset, const Bytes& data) {
    return pboc_flash_write(offset, data) && pboc_flash_read(offset, data.size()) == data;
}

std::optional<Bytes> sf_read(std::uint16_t slot) {
    return pboc_flash_read(offsetOf(slot), TradeRecord::kBytes);
}

bool sf_write(std::uint16_t slot, const Bytes& data) {
    return writeAndVerify(offsetOf(slot), data);
}

bool record_savedata(std::uint16_t slot, const TradeRecord& record) {
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt)
        if (sf_write(slot, record.encode())) return true;
    sf_write(slot, {TradeRecord::kCleared});
    return false;
}

bool record_save_num(std::uint16_t count) {
    return writeAndVerify(kHeaderOffset, concat(kHeaderMark, bigEndian(count, 2)));
}

std::optional<std::uint16_t> record_load_num() {
    const Bytes header = pboc_flash_read(kHeaderOffset, kHeaderBytes).value_or(Bytes());
    ByteReader in(header);
    const bool isMarked = in.u8() == kHeaderMark;
    const std::uint16_t count = in.u16();
    return isMarked && count <= kMostRecords ? std::optional(count) : std::nullopt;
}

bool record_num_judge(std::uint16_t count) {
    return count < kMostRecords;
}

}  // namespace

bool RecordStore::record_save(const TradeRecord& record) {
    const std::uint16_t slot = record_num_judge(trans_record_num) ? trans_record_num : 1;
    if (!record_savedata(slot, record) || !record_save_num(slot + 1)) return false;
    trans_record_num = slot + 1;
    return true;
}

std::optional<std::uint16_t> RecordStore::lastSlot() const {
    return trans_record_num == 0 ? std::nullopt : std::optional<std::uint16_t>(trans_record_num - 1);
}

std::optional<TradeRecord> RecordStore::read(std::uint16_t slot) const {
    const auto bytes = slot < trans_record_num ? sf_read(slot) : std::nullopt;
    return bytes ? TradeRecord::decode(*bytes) : std::nullopt;
}

bool RecordStore::read_reversal() const {
    const auto record = lastSlot() ? read(*lastSlot()) : std::nullopt;
    return record && record->needsReversal();
}

bool RecordStore::clearStatus(std::uint16_t slot) {
    return sf_write(slot, {TradeRecord::kCleared});
}

void RecordStore::pboc_record_init() {
    trans_record_num = record_load_num().value_or(1);
}

}  // namespace vantelo::businesslib::pboc
