#include "sdk/BusinessLib/FirmwareTransfer.h"

#include "sdk/BusinessLib/OrvekServer/libcomm/CommonFile.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"
#include "sdk/BusinessLib/ReaderCommands.h"

namespace vantelo::businesslib {
namespace {

constexpr std::size_t kBlockSize = 256;
constexpr std::uint8_t kImageType = 7;
constexpr std::uint8_t kStartMarker = 0x5A, kDataMarker = 0x00, kEndMarker = 0xA5;
constexpr int kMaxRefusals = 20;
constexpr std::size_t kMaxVersionLength = 31;

enum class Stage { Idle, Opened, Sending, EndSent };

struct Transfer {
    Stage download_stat = Stage::Idle;
    std::size_t download_cnt = 0;
    std::size_t download_addr = 0;
    std::size_t download_length = 0;
    int error_cnt = 0;
    // The frame sent last.
    Bytes keep_buf;
} transfer;

void finish() {
    if (transfer.download_stat != Stage::Idle) common_file_close();
    transfer.download_stat = Stage::Idle;
}

bool openImage(const Json& request) {
    const auto path = request.text("filename");
    if (!path) return false;
    finish();
    transfer = {};
    if (!common_file_open(*path, "rb")) {
        BUSINESS_LOG("open %s failed.\n", path->c_str());
        return false;
    }
    transfer = {.download_stat = Stage::Opened, .download_length = common_file_getsize().value_or(0)};
    return true;
}

Bytes block(Stage stage, std::uint8_t marker, ByteView content = {}) {
    transfer.download_stat = stage;
    const Bytes body = concat(bigEndian(transfer.download_cnt++, 2), kImageType, marker, content);
    return transfer.keep_buf = businesslib_sendto_mpos(Command::FirmwareBlock, body);
}

// An empty file is no image, and neither is one that ends before the size that it had at the start.
std::optional<Bytes> nextBlock() {
    const std::size_t size = std::min(kBlockSize, transfer.download_length - transfer.download_addr);
    if (size == 0 && transfer.download_length > 0) return block(Stage::EndSent, kEndMarker, "F5 5F"_hex);
    const auto content = common_file_read(static_cast<long>(transfer.download_addr), size);
    if (size == 0 || !content || content->size() != size) {
        BUSINESS_LOG("read file failed.\n");
        return std::nullopt;
    }
    transfer.download_addr += size;
    return block(Stage::Sending, kDataMarker, *content);
}

std::optional<Bytes> repeatedBlock(const ReaderReply& refusal) {
    if (!refusal.isSound() || ++transfer.error_cnt > kMaxRefusals) return std::nullopt;
    return transfer.keep_buf;
}

}  // namespace

std::optional<Bytes> mpos_update_firmware_easy(std::string_view params) {
    if (!openImage(c_json_parse(params))) return std::nullopt;
    return block(Stage::Sending, kStartMarker);
}

Handled mpos_parse_update_firmware_easy(const ReaderReply& reply) {
    if (transfer.download_stat < Stage::Sending) return std::nullopt;
    if (reply.ok() && transfer.download_stat == Stage::EndSent) {
        finish();
        return toHost(MSG_TYPE_FIRMWARE_UPDATE, statusAnswer("00"));
    }
    const auto frame = reply.ok() ? nextBlock() : repeatedBlock(reply);
    if (!frame) finish();
    return toReader(frame, MSG_TYPE_FIRMWARE_UPDATE);
}

int firmwareProgress() {
    if (transfer.download_length == 0) return 0;
    return static_cast<int>(transfer.download_cnt * 100 / (transfer.download_length / kBlockSize + 2));
}

std::optional<Bytes> xlcard_update_firmware(std::string_view params) {
    const Json request = c_json_parse(params);
    for (const char* key : {"fw_devicename", "fw_swversion", "fw_hwversion"})
        if (const auto text = request.text(key); !text || text->size() > kMaxVersionLength) return std::nullopt;
    return openImage(request) ? std::optional(mpos_read_firmware_info()) : std::nullopt;
}

Result<Output> xlcard_parse_read_firmware_info(const ReaderReply& reply) {
    if (reply.isSound()) state().gdevice = 0;
    mpos_parse_read_firmware_info(reply);
    if (reply.ok() && state().gdevice != 0 && transfer.download_stat == Stage::Opened)
        return {.value = *toReader(block(Stage::Sending, kStartMarker), MSG_TYPE_FIRMWARE_UPDATE)};
    finish();
    return {-1, *toHost(MSG_TYPE_FIRMWARE_UPDATE, reply.ok() ? statusAnswer("01") : mpos_parse_status(reply))};
}

void resetFirmwareTransfer() {
    finish();
    transfer = {};
}

}  // namespace vantelo::businesslib
