#include "platform/stale_temporaries.h"

#include "temporary_names.h"

#include <algorithm>
#include <system_error>

namespace platform {

bool is_unique_temporary_name(std::string_view name) { return !temporary_names::owner(name).empty(); }

bool is_unique_temporary_of(const std::filesystem::path& file, std::string_view name) {
    const std::string owner = file.filename().string();
    return !owner.empty() && temporary_names::owner(name) == owner;
}

bool is_temporary_written_in(const WrittenPlace& place, std::string_view name) {
    const std::string_view owner = temporary_names::owner(name);
    if (owner.empty()) {
        return false;
    }
    const auto is_owner = [&](std::string_view written) { return owner == written; };
    const auto ends_owner = [&](std::string_view ending) {
        return owner.size() > ending.size() && owner.ends_with(ending);
    };
    return std::any_of(place.names.begin(), place.names.end(), is_owner) ||
           std::any_of(place.endings.begin(), place.endings.end(), ends_owner);
}

std::size_t remove_stale_temporaries(const std::filesystem::path& folder, std::span<const WrittenPlace> places) {
    std::size_t removed = 0;
    std::size_t seen = 0;
    for (const WrittenPlace& place : places) {
        std::error_code ec;
        const std::filesystem::path where = folder / place.folder;
        // A place that is a link leads outside what the program writes.
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(where, ec))) {
            continue;
        }
        std::filesystem::recursive_directory_iterator it(
            where, std::filesystem::directory_options::skip_permission_denied, ec);
        const int depth = std::min(place.depth, kStaleTemporaryDepth);
        for (const std::filesystem::recursive_directory_iterator end; !ec && it != end && seen < kStaleTemporaryEntries;
             it.increment(ec), ++seen) {
            const std::filesystem::file_status status = it->symlink_status(ec);
            if (ec) {
                break;
            }
            if (std::filesystem::is_directory(status) && it.depth() >= depth) {
                it.disable_recursion_pending();
            } else if (std::filesystem::is_regular_file(status) &&
                       is_temporary_written_in(place, it->path().filename().string())) {
                std::error_code ignored;
                removed += std::filesystem::remove(it->path(), ignored) ? 1 : 0;
            }
        }
    }
    return removed;
}

}  // namespace platform
