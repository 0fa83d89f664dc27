#include "sdk/BusinessLib/FirmwareTransfer.h"
#include "sdk/BusinessLib/GasCard/GasCard.h"

namespace vantelo::businesslib {
namespace {

constexpr WorkModes kGasCard = {WORK_MODE_XLCARD};

Handled tellSchedule(std::string_view) {
    return toHost(MSG_TYPE_XLCARD_UPDATE_SCHEDULE, xlcard_update_schedule());
}

constexpr RequestRoute kRequests[] = {
    {kGasCard, MSG_TYPE_XLCARD_EXTERNAL_AUTH, send<xlcard_external_auth>},
    {kGasCard, MSG_TYPE_XLCARD_DEVICE_AUTH, send<xlcard_device_auth>},
    {kGasCard, MSG_TYPE_XLCARD_GET_TSK, send<xlcard_get_tsk>},
    {kGasCard, MSG_TYPE_XLCARD_UPDATE_FIRMWARE, send<mpos_update_firmware_easy>},
    {kGasCard, MSG_TYPE_XLCARD_READ, send<xlcard_read_gas_card>},
    {kGasCard, MSG_TYPE_XLCARD_WRITE, send<xlcard_write_gas_card>},
    {kGasCard, MSG_TYPE_XLCARD_VERIFY, send<xlcard_verify_gas_card>},
    {kGasCard, MSG_TYPE_XLCARD_GET_RANDOM, send<xlcard_get_random>},
    {kGasCard, MSG_TYPE_XLCARD_SYNC_AUTH_KEY, send<xlcard_sync_auth_key>},
    {kGasCard, MSG_TYPE_XLCARD_UPDATE_SCHEDULE, tellSchedule},
};

constexpr ReplyRoute kReplies[] = {
    {kGasCard, Command::ExternalAuth, answer<MSG_TYPE_XLCARD_EXTERNAL_AUTH, mpos_parse_external_auth>},
    {kGasCard, Command::DeviceAuth, answer<MSG_TYPE_XLCARD_DEVICE_AUTH, mpos_parse_device_auth>},
    {kGasCard, Command::GetTsk, answer<MSG_TYPE_XLCARD_GET_TSK, xlcard_parse_get_tsk>},
    {kGasCard, Command::ReadGasCard, answer<MSG_TYPE_XLCARD_READ, xlcard_parse_read_gas_card>},
    {kGasCard, Command::WriteGasCard, answer<MSG_TYPE_XLCARD_WRITE, xlcard_parse_write_gas_card>},
    {kGasCard, Command::VerifyGasCard, answer<MSG_TYPE_XLCARD_VERIFY, xlcard_parse_verify_gas_card>},
    {kGasCard, Command::LoadAuthKey, answer<MSG_TYPE_XLCARD_SYNC_AUTH_KEY, xlcard_parse_sync_auth_key>},
};

}  // namespace

Routes gasCardRoutes() {
    return {kRequests, kReplies};
}

}  // namespace vantelo::businesslib
