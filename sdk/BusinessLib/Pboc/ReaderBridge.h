#pragma once

#include "platform/core/Bytes.h"

// Joins the dispatcher to the kernel, which then stands where a reader's own would. Both calls go by gICTradeStatus,
// and give nothing when they fail.
namespace vantelo::businesslib::pboc {

// Runs one step of the payment under the reader's work keys, and gives the kernel's answer.
std::optional<Bytes> pboc_mpos_read_iccard(std::string_view params);
// The JSON text for the host, its fields in the clear. The authorisation request's answer is kept for the next step's,
// and gives the empty text.
std::optional<std::string> pboc_mpos_parse_read_iccard(ByteView answer);

}  // namespace vantelo::businesslib::pboc
