#include "localization/asset_file_names.h"

#include <algorithm>
#include <system_error>

namespace velm::localization {

bool asset_file_name_is_plain(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\:") == std::string_view::npos &&
           name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::optional<std::filesystem::path> asset_file_inside(const std::filesystem::path& folder, std::string_view name) {
    if (!asset_file_name_is_plain(name)) {
        return std::nullopt;
    }
    std::error_code ec;
    const auto base = std::filesystem::weakly_canonical(folder, ec);
    if (ec)
        return std::nullopt;
    const auto file = std::filesystem::weakly_canonical(folder / std::filesystem::path(name), ec);
    if (ec)
        return std::nullopt;
    // The file must lie directly in the folder: a link inside it pointing elsewhere is refused.
    if (file.parent_path() != base) {
        return std::nullopt;
    }
    return file;
}

}  // namespace velm::localization
