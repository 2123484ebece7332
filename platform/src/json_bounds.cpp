#include "platform/json_bounds.h"

namespace platform {

std::string exceeded_json_bound(std::string_view text, const JsonBounds& bounds) {
    std::size_t depth = 0;
    std::size_t values = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const std::size_t start = i + 1;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                i += text[i] == '\\' ? 1 : 0;
            }
            if (i - start > bounds.max_string_bytes) {
                return "holds a string longer than " + std::to_string(bounds.max_string_bytes) + " bytes";
            }
        } else if (c == '[' || c == '{') {
            if (++depth > bounds.max_depth) {
                return "nested deeper than " + std::to_string(bounds.max_depth) + " levels";
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        } else if ((c == ',' || c == ':') && ++values > bounds.max_values) {
            return "holds more than " + std::to_string(bounds.max_values) + " values";
        }
    }
    return {};
}

}  // namespace platform
