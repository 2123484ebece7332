#include "prism/wide_text.h"

#include <cstdint>

namespace Prism {

namespace wide_text {

constexpr char32_t kReplacement = 0xFFFD;

// The next code point of `text` from `i`, which moves past it.
char32_t decodeUtf8(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(text[at]); };
    const std::uint8_t lead = byte(i++);
    if (lead < 0x80) {
        return lead;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t lowest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 1, value = lead & 0x1F, lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2, value = lead & 0x0F, lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3, value = lead & 0x07, lowest = 0x10000;
    } else {
        return kReplacement;
    }
    for (std::size_t k = 0; k < length; ++k) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) {
            return kReplacement;
        }
        value = (value << 6) | (byte(i++) & 0x3F);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    return value < lowest || value > 0x10FFFF || surrogate ? kReplacement : value;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace wide_text

std::wstring widenUtf8(std::string_view utf8) {
    std::wstring out;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = wide_text::decodeUtf8(utf8, i);
        if constexpr (sizeof(wchar_t) == 2) {
            if (c >= 0x10000) {
                out += wchar_t(0xD800 + ((c - 0x10000) >> 10));
                out += wchar_t(0xDC00 + ((c - 0x10000) & 0x3FF));
                continue;
            }
        }
        out += wchar_t(c);
    }
    return out;
}

std::string narrowToUtf8(std::wstring_view wide) {
    std::string out;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t c = char32_t(wide[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            const bool high = c >= 0xD800 && c <= 0xDBFF;
            if (high && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(wide[++i]) - 0xDC00);
            }
        }
        const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
        wide_text::appendUtf8(out, c > 0x10FFFF || surrogate ? wide_text::kReplacement : c);
    }
    return out;
}

std::filesystem::path pathFromWide(std::wstring_view wide) {
    const std::string utf8 = narrowToUtf8(wide);
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8FromPath(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

std::wstring wideFromPath(const std::filesystem::path& path) { return widenUtf8(utf8FromPath(path)); }

}  // namespace Prism
