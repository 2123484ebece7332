#include "runtime/mods/safe_file.h"

#include "platform/files.h"
#include "runtime/mods/bounded_input.h"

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
// would fail on a file of another length. The files written here are mods.json and the mods'
// stored configurations, which their readers never take beyond kMaxSettingsFileSize.
std::optional<std::string> read_whole(const std::filesystem::path& path, platform::FileReadFailure& failure) {
    return platform::read_text_file(path, mods::kMaxSettingsFileSize, &failure);
}

// The version of the file a write replaces becomes its backup, through a copy under a name of its
// own renamed into place: the file itself stays where it is until the new one replaces it, so no
// moment is without it. A file too large for its readers is damaged, and the backup it would push
// out is the better one: that backup stays, and the write goes on.
bool keep_as_backup(const std::filesystem::path& path) {
    platform::FileReadFailure failure;
    const std::optional<std::string> old = read_whole(path, failure);
    if (!old) {
        return failure.step == platform::FileReadFailure::Step::TooLarge;
    }
    const auto backup = backup_path_of(path);
    const auto copy = platform::unique_temporary_path(backup);
    if (platform::write_file_to_disk(copy, std::as_bytes(std::span{old->data(), old->size()})) != 0 ||
        !platform::replace_file(copy, backup)) {
        std::error_code ec;
        std::filesystem::remove(copy, ec);
        return false;
    }
    return true;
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
    if (std::filesystem::is_regular_file(path, ec) && !keep_as_backup(path)) {
        return false;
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
