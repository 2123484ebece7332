#pragma once
// UTF-8 and wide text for the inspector's file paths: wide strings are UTF-32 where wchar_t has 32
// bits and UTF-16 where it has 16. The standard library's own conversion follows the C locale,
// which refuses every non-ASCII name. A malformed sequence becomes U+FFFD, never an error.

#include <filesystem>
#include <string>
#include <string_view>

namespace Prism {

std::wstring widenUtf8(std::string_view utf8);
std::string narrowToUtf8(std::wstring_view wide);
// A path from wide text and back, whatever the locale.
std::filesystem::path pathFromWide(std::wstring_view wide);
std::wstring wideFromPath(const std::filesystem::path& path);
// A path as UTF-8 text for a message: on Windows a path's own characters are wide.
std::string utf8FromPath(const std::filesystem::path& path);

}  // namespace Prism
