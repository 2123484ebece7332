#pragma once
// UTF-8 text (the program's own) as the UTF-16 the wide Windows calls take.

#include <string>
#include <string_view>

namespace platform::wide_text {

std::wstring from_utf8(std::string_view text);

}  // namespace platform::wide_text
