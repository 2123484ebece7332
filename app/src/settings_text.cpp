#include "settings_text.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace app {

namespace {

bool is_number_char(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// True for a number token that parses to infinity. A malformed token is left for the parser to
// report.
bool overflows_double(std::string_view token) {
    const std::string copy(token);
    return std::isinf(std::strtod(copy.c_str(), nullptr));
}

}  // namespace

nlohmann::json parse_settings_text(std::string_view text) {
    std::string checked;
    checked.reserve(text.size());
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            checked += c;
            if (c == '\\' && i + 1 < text.size()) {
                checked += text[++i];
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxSettingsDepth) {
                throw std::runtime_error("Settings nested deeper than " + std::to_string(kMaxSettingsDepth) +
                                         " levels");
            }
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = i;
            while (end < text.size() && is_number_char(text[end])) {
                ++end;
            }
            const std::string_view token = text.substr(i, end - i);
            checked += overflows_double(token) ? std::string_view("null") : token;
            i = end - 1;
            continue;
        }
        checked += c;
    }
    return nlohmann::json::parse(checked, nullptr, true, false);
}

}  // namespace app
