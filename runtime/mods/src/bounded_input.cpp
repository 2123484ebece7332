#include "runtime/mods/bounded_input.h"

#include "platform/json_bounds.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string_view>

namespace runtime::mods {

using nlohmann::json;

json parse_bounded_json(std::span<const std::uint8_t> bytes, JsonText extent) {
    // The parser keeps a tree node per level: the depth is checked before it sees the text.
    const std::string_view text{reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    constexpr std::size_t kUnbounded = std::numeric_limits<std::size_t>::max();
    if (!platform::exceeded_json_bound(text, {kMaxJsonDepth, kUnbounded, kUnbounded}).empty()) {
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
