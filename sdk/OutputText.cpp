#include "sdk/OutputText.h"

#include "sdk/BusinessLib/OrvekServer/libcomm/Json.h"
#include "sdk/Convert.h"

namespace vantelo::sdk {

QString textOf(ByteView bytes) {
    return Convert::bytesToString(bytes, 0, std::ranges::find(bytes, 0) - bytes.begin());
}

std::string headerOf(ByteView frame) {
    constexpr std::size_t kHeaderSize = 6;
    return toHex(frame.first(std::min(frame.size(), kHeaderSize)), HexCase::Lower);
}

std::string statusOf(ByteView answer) {
    return businesslib::c_json_parse(asText(answer)).text("status").value_or("");
}

int integerOf(const QJsonValue& value) {
    return value.toVariant().toInt();
}

}  // namespace vantelo::sdk
