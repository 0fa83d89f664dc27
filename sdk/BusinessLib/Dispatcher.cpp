#include "sdk/BusinessLib/Dispatcher.h"

#include "sdk/BusinessLib/ConnectGlue.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"
#include "sdk/BusinessLib/Pboc/Kernel.h"
#include "sdk/BusinessLib/Pboc/RecordFile.h"
#include "sdk/BusinessLib/Routes.h"

namespace vantelo::businesslib {
namespace {

constexpr std::size_t kInitKeyLength = 32;
constexpr WorkModes kKeyServerModes = {WORK_MODE_ZEZOV, WORK_MODE_3RD, WORK_MODE_EX_MPOS, TEST_MODE_EX_MPOS};

// The first row that fits the work mode is taken.
constexpr Routes (*kTables[])() = {
    standardReaderRoutes,
    phoneKernelRoutes,
    paymentServerRoutes,
    gasCardRoutes,
};

template <class Route, class Key, class Input>
Handled route(std::span<const Route> Routes::*rows, Key Route::*keyOf, Key key, const Input& input) {
    for (const auto table : kTables) {
        const Routes routes = table();
        for (const Route& row : routes.*rows)
            if (row.*keyOf == key && row.modes.contains(state().gWorkMode)) return row.handle(input);
    }
    return std::nullopt;
}

Result<Output> resultOf(Handled output, int failure) {
    if (!output) return {failure};
    return {.value = std::move(*output)};
}

bool readEncryption(const Json& encryption) {
    const std::string key = encryption.text("key").value_or("");
    if (!key.empty() && key.size() != kInitKeyLength) {
        BUSINESS_LOG("The length of encryption key is incorrect.\n");
        return false;
    }
    state().gEncryptType = encryption.integer("type").value_or(-1);
    state().gEncryptKey_buf = key;
    return true;
}

bool businesslib_init_parse(const Json& init) {
    const int mode = init.integer("work_mode").value_or(0);
    if (mode < WORK_MODE_ALL || mode > WORK_MODE_XLCARD) {
        BUSINESS_LOG("Set Mode Error...\n");
        return false;
    }
    if (kKeyServerModes.contains(mode)) change_server_lib_init();
    if (mode == WORK_MODE_3RD && !readEncryption(init["encrypt_type"])) return false;
    if (kPhoneKernelModes.contains(mode) && pboc::pboc_init() == 0) pboc::file_init();
    state().gWorkMode = mode;
    return true;
}

}  // namespace

int businesslib_init(std::string_view initJson) {
    BUSINESS_LOG("businesslib version %s\n", "1.03");
    BUSINESS_LOG("businesslib_init ...\n");
    state().gWorkMode = 0;
    return businesslib_init_parse(c_json_parse(initJson)) ? 0 : ERROR_BUSINESSLIB_INIT;
}

Result<Output> businesslib_request(int messageType, std::string_view params) {
    if (state().gWorkMode == 0) return {ERROR_BUSINESSLIB_REQUEST};
    Handled output = businesslib_req_server_common(messageType, params);
    if (!output) output = route(&Routes::requests, &RequestRoute::messageType, messageType, params);
    return resultOf(output, ERROR_BUSINESSLIB_REQUEST);
}

Result<Output> businesslib_recv_mpos(ByteView frame) {
    if (frame.size() < kShortestReply) return {ERROR_BUSINESSLIB_RECV_MPOS};
    const ReaderReply reply = businesslib_recvfrom_mpos(frame);
    return resultOf(route(&Routes::readerReplies, &ReplyRoute::command, reply.command, reply),
                    ERROR_BUSINESSLIB_RECV_MPOS);
}

Result<Output> businesslib_recv_server(ByteView frame) {
    const ServerReply reply = businesslib_recvfrom_server(frame);
    if (!reply.ok() || !kServerModes.contains(state().gWorkMode)) return {ERROR_BUSINESSLIB_RECV_SERVER};
    Handled output = businesslib_recv_server_common(reply);
    if (!output) output = route(&Routes::serverReplies, &ServerRoute::command, reply.command, reply.payload);
    return resultOf(output, ERROR_BUSINESSLIB_RECV_SERVER);
}

}  // namespace vantelo::businesslib
