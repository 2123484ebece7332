#include "runtime/mods/safe_file.h"

#include "platform/files.h"

#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <system_error>

namespace runtime {

namespace {

std::filesystem::path with_suffix(const std::filesystem::path& path, const char* suffix) {
    auto result = path;
    result += std::filesystem::u8path(suffix);
    return result;
}

// The whole of the file as it stands when it is opened. Another writer may replace it meanwhile;
// the open file stays the one that was opened, where a copy sized by an earlier look at the path
// would fail on a file of another length.
std::optional<std::string> read_whole(const std::filesystem::path& path) {
    std::ifstream file{path, std::ios::binary};
    if (!file.is_open()) {
        return std::nullopt;
    }
    std::string contents{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        return std::nullopt;
    }
    return contents;
}

}  // namespace

std::filesystem::path backup_path_of(const std::filesystem::path& path) { return with_suffix(path, ".bak"); }

std::ifstream open_backup_file(const std::filesystem::path& path, std::ios::openmode mode) {
    return std::ifstream{backup_path_of(path), mode | std::ios::in};
}

std::ifstream open_file_or_backup(const std::filesystem::path& path, std::ios::openmode mode) {
    std::ifstream file{path, mode | std::ios::in};
    if (file.is_open()) {
        return file;
    }
    return open_backup_file(path, mode);
}

bool commit_safe_write(const std::filesystem::path& temp, const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        // The backup is a copy made under a name of its own and renamed into place: the file itself
        // stays where it is until the new one replaces it, so no moment is without it.
        const auto backup = backup_path_of(path);
        const auto copy = platform::unique_temporary_path(backup);
        const std::optional<std::string> old = read_whole(path);
        if (!old || platform::write_file_to_disk(copy, std::as_bytes(std::span{old->data(), old->size()})) != 0 ||
            !platform::replace_file(copy, backup)) {
            std::filesystem::remove(copy, ec);
            return false;
        }
    }
    return platform::replace_file(temp, path);
}

bool write_file_safely(const std::filesystem::path& path, std::string_view contents) {
    const auto temp = platform::unique_temporary_path(path);
    if (platform::write_file_to_disk(temp, std::as_bytes(std::span{contents.data(), contents.size()})) != 0) {
        return false;
    }
    if (!commit_safe_write(temp, path)) {
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace runtime
