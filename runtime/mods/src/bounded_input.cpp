#include "runtime/mods/bounded_input.h"

#include <algorithm>
#include <fstream>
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

std::optional<std::vector<std::uint8_t>> read_bounded_file(const std::filesystem::path& path, std::uint64_t max_size) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > max_size) {
        return std::nullopt;
    }
    std::ifstream in{path, std::ios::binary};
    if (!in.is_open()) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // A file that shrank or grew since its size was taken is read again at the next start.
    if (!in || in.gcount() != static_cast<std::streamsize>(size) || in.peek() != std::ifstream::traits_type::eof()) {
        return std::nullopt;
    }
    return bytes;
}

bool is_string_array(const nlohmann::json& value) {
    return value.is_array() &&
           std::all_of(value.begin(), value.end(), [](const nlohmann::json& e) { return e.is_string(); });
}

}  // namespace runtime::mods
