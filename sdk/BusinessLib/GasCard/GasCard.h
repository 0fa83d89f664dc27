#pragma once

#include "sdk/BusinessLib/ReaderCommands.h"

// The commands for a gas-utility card in the reader. They keep no state and enforce no order; the keys and
// cryptograms come from the key holder (GasCardServer.h). A builder gives nothing for a parameter that is missing,
// not hexadecimal or too long.
namespace vantelo::businesslib {

std::optional<Bytes> xlcard_external_auth(std::string_view params);
std::optional<Bytes> xlcard_device_auth(std::string_view params);
std::optional<Bytes> xlcard_get_tsk(std::string_view params);
std::optional<Bytes> xlcard_sync_auth_key(std::string_view params);
std::optional<Bytes> xlcard_get_random(std::string_view params);
std::optional<Bytes> xlcard_read_gas_card(std::string_view params);
std::optional<Bytes> xlcard_write_gas_card(std::string_view params);
std::optional<Bytes> xlcard_verify_gas_card(std::string_view params);

std::string xlcard_parse_get_tsk(const ReaderReply& reply);
std::string xlcard_parse_read_gas_card(const ReaderReply& reply);
inline constexpr auto xlcard_parse_sync_auth_key = mpos_parse_status;
inline constexpr auto xlcard_parse_write_gas_card = mpos_parse_status;
inline constexpr auto xlcard_parse_verify_gas_card = mpos_parse_status;

// {"schedule"}: how far the firmware transfer has come.
std::string xlcard_update_schedule();

int xlcard_init();
// Sample parameters for xlcard_get_random.
std::string xlcard_debug();

// The module's names for Diversify over 8 bytes and for GetMac.
std::optional<Bytes> diversify_key(ByteView data, ByteView key);
std::optional<Bytes> get_mac(ByteView iv, ByteView key, ByteView data);

}  // namespace vantelo::businesslib
