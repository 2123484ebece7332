#include "rhi/d3d12/d3d12_text.h"

#include <windows.h>

#include <climits>

namespace rhi {

std::string utf16ToUtf8(const wchar_t* text, size_t length) {
    if (length == 0 || length > size_t(INT_MAX)) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, int(length), nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        return {};
    }
    std::string result(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, int(length), result.data(), size, nullptr, nullptr);
    return result;
}

std::wstring utf8ToUtf16(const std::string& text) {
    if (text.empty() || text.size() > size_t(INT_MAX)) {
        return {};
    }
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    if (size <= 0) {
        return {};
    }
    std::wstring result(size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), result.data(), size);
    return result;
}

}  // namespace rhi
