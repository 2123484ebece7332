#include "runtime/mods/bounded_input.h"

#include <algorithm>
#include <new>

namespace runtime::mods {

using nlohmann::json;

bool json_nesting_within(std::span<const std::uint8_t> bytes, int max_depth) {
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (const std::uint8_t byte : bytes) {
        if (in_string) {
            if (escaped) {
                escaped = false;
            } else if (byte == '\\') {
                escaped = true;
            } else if (byte == '"') {
                in_string = false;
            }
        } else if (byte == '"') {
            in_string = true;
        } else if (byte == '[' || byte == '{') {
            if (++depth > max_depth) {
                return false;
            }
        } else if ((byte == ']' || byte == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

json parse_bounded_json(std::span<const std::uint8_t> bytes, JsonText extent) {
    // The parser keeps a tree node per level: the depth is checked before it sees the text.
    if (!json_nesting_within(bytes, kMaxJsonDepth)) {
        return json(json::value_t::discarded);
    }
    try {
        if (extent == JsonText::Whole) {
            return json::parse(bytes.begin(), bytes.end(), nullptr, false, false);
        }
        json result;
        nlohmann::detail::json_sax_dom_parser<json> builder{result, false};
        if (!json::sax_parse(bytes.begin(), bytes.end(), &builder, json::input_format_t::json, false)) {
            return json(json::value_t::discarded);
        }
        return result;
    } catch (const std::bad_alloc&) {
        return json(json::value_t::discarded);
    }
}

bool is_string_array(const nlohmann::json& value) {
    return value.is_array() &&
           std::all_of(value.begin(), value.end(), [](const nlohmann::json& e) { return e.is_string(); });
}

}  // namespace runtime::mods
