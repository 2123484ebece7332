#include "platform/stale_temporaries.h"

#include <algorithm>
#include <system_error>

namespace platform {

namespace {

constexpr std::string_view kTemporaryEnd = ".tmp";

bool all_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The file name the temporary belongs to, or empty when `name` is no unique temporary.
std::string_view temporary_owner(std::string_view name) {
    if (name.size() <= kTemporaryEnd.size() || !name.ends_with(kTemporaryEnd)) {
        return {};
    }
    const std::string_view stem = name.substr(0, name.size() - kTemporaryEnd.size());
    const std::size_t dash = stem.rfind('-');
    if (dash == std::string_view::npos || !all_digits(stem.substr(dash + 1))) {
        return {};
    }
    const std::size_t dot = stem.rfind('.', dash);
    if (dot == std::string_view::npos || dot == 0 || !all_digits(stem.substr(dot + 1, dash - dot - 1))) {
        return {};
    }
    return stem.substr(0, dot);
}

}  // namespace

bool is_unique_temporary_name(std::string_view name) { return !temporary_owner(name).empty(); }

bool is_unique_temporary_of(const std::filesystem::path& file, std::string_view name) {
    const std::string owner = file.filename().string();
    return !owner.empty() && temporary_owner(name) == owner;
}

bool is_temporary_written_in(const WrittenPlace& place, std::string_view name) {
    const std::string_view owner = temporary_owner(name);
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
