#pragma once

#include "sdk/BusinessLib/Pboc/TradeRecord.h"

namespace vantelo::businesslib::pboc {

// The trade records in the flash store: a header with their count, then one slot for each. Every write is read back.
class RecordStore {
public:
    // The slot of the next record.
    std::uint16_t trans_record_num = 0;

    // Adds the record. On failure the count stays, so that a pending record remains the last one.
    bool record_save(const TradeRecord& record);
    std::optional<std::uint16_t> lastSlot() const;
    std::optional<TradeRecord> read(std::uint16_t slot) const;
    // Whether the last record still waits for its reversal.
    bool read_reversal() const;
    bool clearStatus(std::uint16_t slot);

    // Takes the count from the header, or 1 when there is none.
    void pboc_record_init();
};

}  // namespace vantelo::businesslib::pboc
