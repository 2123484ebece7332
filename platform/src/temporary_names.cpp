#include "temporary_names.h"

#include <algorithm>
#include <string>

namespace platform::temporary_names {

namespace {

constexpr char kBeforeProcess = '.';
constexpr char kBeforeNumber = '-';
constexpr std::string_view kEnd = ".tmp";

bool all_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::filesystem::path numbered(const std::filesystem::path& file, std::uint64_t process, std::uint64_t number) {
    std::filesystem::path temporary = file;
    temporary += kBeforeProcess + std::to_string(process) + kBeforeNumber + std::to_string(number) + std::string(kEnd);
    return temporary;
}

std::string_view owner(std::string_view name) {
    if (name.size() <= kEnd.size() || !name.ends_with(kEnd)) {
        return {};
    }
    const std::string_view stem = name.substr(0, name.size() - kEnd.size());
    const std::size_t dash = stem.rfind(kBeforeNumber);
    if (dash == std::string_view::npos || !all_digits(stem.substr(dash + 1))) {
        return {};
    }
    const std::size_t dot = stem.rfind(kBeforeProcess, dash);
    if (dot == std::string_view::npos || dot == 0 || !all_digits(stem.substr(dot + 1, dash - dot - 1))) {
        return {};
    }
    return stem.substr(0, dot);
}

}  // namespace platform::temporary_names
