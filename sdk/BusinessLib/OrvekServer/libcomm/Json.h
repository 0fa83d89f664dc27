#pragma once

#include <concepts>
#include <initializer_list>
#include <memory>
#include <utility>

#include "platform/core/Bytes.h"

struct cJSON;

namespace vantelo::businesslib {

// A JSON value over cJSON. Members keep the order in which they were added, and copies share one tree.
// An absent value (a missing member, a text that did not parse) is false and has no members, so lookups chain:
// `answer["data"].text("random")`.
class Json {
public:
    using Member = std::pair<std::string_view, Json>;

    Json() = default;
    Json(std::nullptr_t);
    Json(std::string_view text);
    Json(const std::string& text) : Json(std::string_view(text)) {}
    Json(const char* text) : Json(std::string_view(text)) {}
    Json(double number);
    Json(std::integral auto number) : Json(static_cast<double>(number)) {}

    static Json object(std::initializer_list<Member> members = {});
    static Json array();
    // A number written with six decimals, as C's "%lf" writes it: 12.500000.
    static Json fixedPoint(double number);

    // Each takes a copy of the value, an absent one as null. set() replaces a member of that name in place.
    Json& add(std::string_view key, const Json& value);
    Json& set(std::string_view key, const Json& value);
    Json& append(const Json& item);

    explicit operator bool() const { return node_ != nullptr; }
    bool isObject() const;
    Json operator[](std::string_view key) const;
    // Of an array, or the member values of an object.
    std::vector<Json> items() const;

    // Nothing when the value is absent or of another kind. An integer is truncated, and saturates.
    std::optional<std::string> text() const;
    std::optional<double> number() const;
    std::optional<int> integer() const;

    std::optional<std::string> text(std::string_view key) const { return (*this)[key].text(); }
    std::optional<double> number(std::string_view key) const { return (*this)[key].number(); }
    std::optional<int> integer(std::string_view key) const { return (*this)[key].integer(); }
    // The bytes of a member that is hexadecimal text of even length.
    std::optional<Bytes> bytes(std::string_view key) const;

private:
    friend Json c_json_parse(std::string_view text);
    friend std::string c_json_to_string(const Json& json);

    static Json owning(cJSON* tree);
    Json sharing(cJSON* node) const;
    cJSON* duplicate() const;

    std::shared_ptr<cJSON> node_;
};

Json c_json_parse(std::string_view text);
// Compact; empty for an absent value.
std::string c_json_to_string(const Json& json);

}  // namespace vantelo::businesslib
