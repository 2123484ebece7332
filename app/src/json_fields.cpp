#include "json_fields.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app::json_fields {

const json* member(const json& object, const char* key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const json* object_member(const json& object, const char* key) {
    const json* value = member(object, key);
    return value != nullptr && value->is_object() ? value : nullptr;
}

std::optional<bool> boolean(const json& object, const char* key) {
    const json* value = member(object, key);
    if (value == nullptr || !value->is_boolean()) {
        return std::nullopt;
    }
    return value->get<bool>();
}

std::optional<std::int64_t> integer_in(const json& object, const char* key, std::int64_t low, std::int64_t high) {
    const json* value = member(object, key);
    if (value == nullptr || !value->is_number_integer()) {
        return std::nullopt;
    }
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (high < 0 || number > static_cast<std::uint64_t>(high) ||
            (low > 0 && number < static_cast<std::uint64_t>(low))) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(number);
    }
    const auto number = value->get<std::int64_t>();
    if (number < low || number > high) {
        return std::nullopt;
    }
    return number;
}

std::optional<double> number_in(const json& object, const char* key, double low, double high) {
    const json* value = member(object, key);
    if (value == nullptr || !value->is_number()) {
        return std::nullopt;
    }
    const double number = value->get<double>();
    if (!std::isfinite(number) || number < low || number > high) {
        return std::nullopt;
    }
    return number;
}

const std::string* string_member(const json& object, const char* key) {
    const json* value = member(object, key);
    return value != nullptr && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
}

void read_bool(const json& object, const char* key, bool& field) {
    if (const auto value = boolean(object, key)) {
        field = *value;
    }
}

void read_int(const json& object, const char* key, std::int64_t low, std::int64_t high, std::int32_t& field) {
    if (const auto value = integer_in(object, key, low, high)) {
        field = static_cast<std::int32_t>(*value);
    }
}

void read_float(const json& object, const char* key, double low, double high, float& field) {
    if (const auto value = number_in(object, key, low, high)) {
        field = static_cast<float>(*value);
    }
}

json& ensure_object(json& object, const char* key) {
    json& value = object[key];
    if (!value.is_object()) {
        value = json::object();
    }
    return value;
}

json float_value(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

}  // namespace app::json_fields
