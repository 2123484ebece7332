#pragma once
// Reading settings keys one by one: a key of the wrong JSON type or outside its range is ignored,
// never clamped, and never makes the whole file fail.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace app::json_fields {

using nlohmann::json;

// The member `key` of `object`, or null when `object` is not an object or has no such key.
const json* member(const json& object, const char* key);
// The member `key` of `object` when it is itself an object.
const json* object_member(const json& object, const char* key);

std::optional<bool> boolean(const json& object, const char* key);
std::optional<std::int64_t> integer_in(const json& object, const char* key, std::int64_t low, std::int64_t high);
// Integer or floating, finite and inside [low, high].
std::optional<double> number_in(const json& object, const char* key, double low, double high);
const std::string* string_member(const json& object, const char* key);

void read_bool(const json& object, const char* key, bool& field);
void read_int(const json& object, const char* key, std::int64_t low, std::int64_t high, std::int32_t& field);
void read_float(const json& object, const char* key, double low, double high, float& field);

// `object[key]`, made an object first when it is something else; `object` must be an object.
json& ensure_object(json& object, const char* key);
// A float as the shortest decimal that reads back as the same float, so 0.15f is written 0.15.
json float_value(float value);

}  // namespace app::json_fields
