#include "sdk/BusinessLib/OrvekServer/libcomm/Json.h"

#include <cJSON.h>

#include <array>
#include <charconv>

namespace vantelo::businesslib {

Json::Json(std::nullptr_t) : Json(owning(cJSON_CreateNull())) {}
Json::Json(std::string_view text) : Json(owning(cJSON_CreateString(std::string(text).c_str()))) {}
Json::Json(double number) : Json(owning(cJSON_CreateNumber(number))) {}

Json Json::owning(cJSON* tree) {
    Json json;
    json.node_.reset(tree, cJSON_Delete);
    return json;
}

Json Json::sharing(cJSON* node) const {
    Json json;
    json.node_ = {node_, node};
    return json;
}

cJSON* Json::duplicate() const {
    return node_ ? cJSON_Duplicate(node_.get(), true) : cJSON_CreateNull();
}

Json Json::object(std::initializer_list<Member> members) {
    Json json = owning(cJSON_CreateObject());
    for (const auto& [key, value] : members) json.add(key, value);
    return json;
}

Json Json::array() {
    return owning(cJSON_CreateArray());
}

Json Json::fixedPoint(double number) {
    constexpr int kDecimals = 6;
    std::array<char, 400> text{};
    std::to_chars(text.data(), text.data() + text.size() - 1, number, std::chars_format::fixed, kDecimals);
    return owning(cJSON_CreateRaw(text.data()));
}

Json& Json::add(std::string_view key, const Json& value) {
    if (isObject()) cJSON_AddItemToObject(node_.get(), std::string(key).c_str(), value.duplicate());
    return *this;
}

Json& Json::set(std::string_view key, const Json& value) {
    if (!(*this)[key]) return add(key, value);
    cJSON_ReplaceItemInObject(node_.get(), std::string(key).c_str(), value.duplicate());
    return *this;
}

Json& Json::append(const Json& item) {
    if (cJSON_IsArray(node_.get())) cJSON_AddItemToArray(node_.get(), item.duplicate());
    return *this;
}

bool Json::isObject() const {
    return cJSON_IsObject(node_.get());
}

Json Json::operator[](std::string_view key) const {
    return isObject() ? sharing(cJSON_GetObjectItem(node_.get(), std::string(key).c_str())) : Json();
}

std::vector<Json> Json::items() const {
    std::vector<Json> items;
    for (cJSON* item = node_ ? node_->child : nullptr; item; item = item->next) items.push_back(sharing(item));
    return items;
}

std::optional<std::string> Json::text() const {
    return cJSON_IsString(node_.get()) ? std::optional<std::string>(node_->valuestring) : std::nullopt;
}

std::optional<double> Json::number() const {
    return cJSON_IsNumber(node_.get()) ? std::optional(node_->valuedouble) : std::nullopt;
}

std::optional<int> Json::integer() const {
    return cJSON_IsNumber(node_.get()) ? std::optional(node_->valueint) : std::nullopt;
}

std::optional<Bytes> Json::bytes(std::string_view key) const {
    const auto hex = text(key);
    return hex ? fromHex(*hex) : std::nullopt;
}

Json c_json_parse(std::string_view text) {
    return Json::owning(cJSON_Parse(std::string(text).c_str()));
}

std::string c_json_to_string(const Json& json) {
    const std::unique_ptr<char, void (*)(void*)> text(cJSON_PrintUnformatted(json.node_.get()), cJSON_free);
    return text ? text.get() : "";
}

}  // namespace vantelo::businesslib
