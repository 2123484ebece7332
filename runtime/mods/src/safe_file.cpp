#include "runtime/mods/safe_file.h"

#include "platform/files.h"

#include <span>
#include <system_error>

namespace runtime {

namespace {

std::filesystem::path with_suffix(const std::filesystem::path& path, const char* suffix) {
    auto result = path;
    result += std::filesystem::u8path(suffix);
    return result;
}

}  // namespace

std::filesystem::path backup_path_of(const std::filesystem::path& path) { return with_suffix(path, ".bak"); }
std::filesystem::path temp_path_of(const std::filesystem::path& path) { return with_suffix(path, ".temp"); }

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

bool commit_safe_write(const std::filesystem::path& path) {
    const auto temp = temp_path_of(path);
    const auto backup = backup_path_of(path);
    std::error_code ec;
    const bool had_file = std::filesystem::is_regular_file(path, ec);
    if (had_file && !platform::replace_file(path, backup)) {
        return false;
    }
    if (!platform::replace_file(temp, path)) {
        if (had_file) {
            platform::replace_file(backup, path);
        }
        return false;
    }
    return true;
}

bool write_file_safely(const std::filesystem::path& path, std::string_view contents) {
    if (platform::write_file_to_disk(temp_path_of(path), std::as_bytes(std::span{contents.data(), contents.size()})) !=
        0) {
        return false;
    }
    return commit_safe_write(path);
}

}  // namespace runtime
