#pragma once

#include "platform/core/Bytes.h"
#include "sdk/BusinessLib/Pboc/Status.h"

namespace vantelo::businesslib::pboc {

// The file control information that a card answers to SELECT (EMV Book 1, 11.3.4).
struct Fci {
    Bytes dfName;
    std::optional<std::uint8_t> sfi, priority, codeTable;
    Bytes label, preferredName, language;
    std::optional<Bytes> pdol;
    Bytes issuerDiscretionary;
};

inline constexpr std::size_t kLongestName = 16;

// Requires the DF name and the proprietary template.
Status emv_read_selectretdata(ByteView response, Fci& fci);
// Reads the content of the proprietary template.
Status pboc_save_fci(ByteView proprietary, Fci& fci);
// The FCI of a directory, which must also name its file.
Status pboc_deal_selectdf(ByteView response, Fci& fci);

// The first bytes of a text that may be longer than its field.
Bytes cutTo(std::size_t length, ByteView value);

}  // namespace vantelo::businesslib::pboc
