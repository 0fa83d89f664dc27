#pragma once

#include "sdk/BusinessLib/Routes.h"

// Sends the reader a firmware image: a start block, the file in blocks of 256 bytes, and an end block, each after the
// reader has taken the one before. The process has one transfer; a new one replaces it.
namespace vantelo::businesslib {

// {"filename"} gives the start block.
std::optional<Bytes> mpos_update_firmware_easy(std::string_view params);
// The next block, the last one again after a refusal, or the final answer. A failure ends the transfer.
Handled mpos_parse_update_firmware_easy(const ReaderReply& reply);
// In percent. It passes 100 with the last blocks.
int firmwareProgress();

// The gas-card module's way in, which first asks the reader for its model.
// {"fw_devicename", "fw_swversion", "fw_hwversion", "filename"} gives that question.
std::optional<Bytes> xlcard_update_firmware(std::string_view params);
// The start block; or -1 with the answer that says why not.
Result<Output> xlcard_parse_read_firmware_info(const ReaderReply& reply);
inline constexpr auto xlcard_parse_update_firmware = mpos_parse_update_firmware_easy;

// Ends the transfer, if any, and forgets it, as a new process would.
void resetFirmwareTransfer();

}  // namespace vantelo::businesslib
