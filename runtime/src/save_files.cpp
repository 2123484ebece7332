#include "runtime/save_files.h"

#include "platform/files.h"

#include <algorithm>

namespace runtime {

namespace {

std::filesystem::path with_suffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

// The largest save medium, flash, holds 128 KiB (save_size_of); a file eight times that is no save
// of any kind and is not read, though it is still kept aside as damaged.
constexpr std::uint64_t kMaxSaveFileBytes = 1 << 20;

// The whole file, or nothing when it does not exist, cannot be read (a folder in the file's place)
// or is larger than kMaxSaveFileBytes.
std::optional<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& file, bool& exists) {
    std::error_code ec;
    exists = std::filesystem::exists(file, ec);
    return platform::read_file(file, kMaxSaveFileBytes);
}

bool has_size(const std::filesystem::path& file, std::size_t size) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) == size && !ec;
}

bool is_plain_component(const std::filesystem::path& part) { return part != ".." && part != "." && !part.empty(); }

}  // namespace

std::filesystem::path save_backup_path(const std::filesystem::path& save_file) {
    return with_suffix(save_file, ".bak");
}
std::filesystem::path save_invalid_path(const std::filesystem::path& save_file) {
    return with_suffix(save_file, ".invalid");
}

std::optional<std::filesystem::path> save_file_path(const std::filesystem::path& saves_folder,
                                                    const std::filesystem::path& sub_folder, const std::string& name) {
    const std::filesystem::path file_name{name + ".bin"};
    if (name.empty() || file_name.has_parent_path() || !is_plain_component(file_name) || file_name.has_root_path()) {
        return std::nullopt;
    }
    if (sub_folder.has_root_path()) {
        return std::nullopt;
    }
    for (const auto& part : sub_folder) {
        if (!is_plain_component(part)) {
            return std::nullopt;
        }
    }
    return saves_folder / sub_folder / file_name;
}

LoadedSave load_save_file(const std::filesystem::path& save_file, std::size_t size) {
    LoadedSave result;
    result.bytes.assign(size, 0);
    std::error_code ec;
    std::filesystem::create_directories(save_file.parent_path(), ec);

    bool main_exists = false;
    const auto main = read_whole_file(save_file, main_exists);
    if (main && main->size() == size) {
        result.bytes = *main;
        result.source = SaveSource::Main;
        return result;
    }
    if (main_exists) {
        // Kept before anything can replace it: a later write renames over the save file.
        const auto invalid = save_invalid_path(save_file);
        if (std::filesystem::copy_file(save_file, invalid, std::filesystem::copy_options::overwrite_existing, ec)) {
            result.warning = "The save file " + save_file.string() +
                             " is damaged or has the wrong size; it was kept as " + invalid.string();
        } else {
            result.warning = "The save file " + save_file.string() +
                             " cannot be read or kept aside; it is not written over until another save is chosen";
            result.write_protected = true;
        }
    }
    bool backup_exists = false;
    const auto backup = read_whole_file(save_backup_path(save_file), backup_exists);
    if (backup && backup->size() == size) {
        result.bytes = *backup;
        result.source = SaveSource::Backup;
        return result;
    }
    const auto& partial = main ? main : backup;
    if (partial) {
        std::copy_n(partial->begin(), std::min(partial->size(), size), result.bytes.begin());
        result.source = main ? SaveSource::Main : SaveSource::Backup;
    }
    return result;
}

bool write_save_file(const std::filesystem::path& save_file, std::span<const std::uint8_t> bytes) {
    std::error_code ec;
    std::filesystem::create_directories(save_file.parent_path(), ec);  // the user may have removed it
    // Only a complete save becomes the backup: a damaged one must not push out a good backup. The
    // backup is replaced like the save itself, so no moment leaves either of them torn or empty.
    if (has_size(save_file, bytes.size())) {
        const auto current = platform::read_file(save_file, kMaxSaveFileBytes);
        if (!current || current->size() != bytes.size() ||
            !platform::write_file_durably(save_backup_path(save_file), std::as_bytes(std::span{*current}))) {
            return false;
        }
    }
    return static_cast<bool>(platform::write_file_durably(save_file, std::as_bytes(bytes)));
}

}  // namespace runtime
