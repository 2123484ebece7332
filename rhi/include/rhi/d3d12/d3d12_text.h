// UTF-8 and UTF-16 conversion for the API's names and adapter descriptions (Windows only).
#pragma once

#include <string>

namespace rhi {

std::string utf16ToUtf8(const wchar_t* text, size_t length);
std::wstring utf8ToUtf16(const std::string& text);

}  // namespace rhi
