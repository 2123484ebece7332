#pragma once
// The save medium's files on disk: the save file, the ".temp" file a write goes to first and the
// ".bak" copy of the previous save. A write reaches the save file only by an atomic rename of a
// complete, flushed ".temp" file, so a crash at any moment leaves a loadable save behind.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace runtime {

enum class SaveSource { Main, Backup, Blank };

struct LoadedSave {
    std::vector<std::uint8_t> bytes;  // always exactly the medium's size
    SaveSource source = SaveSource::Blank;
    // Set when a file exists that could not be taken as it is; the message says what was kept.
    std::string warning;
    // Writing would destroy a file that could neither be read nor kept aside: the save is not
    // written until another save file is chosen.
    bool write_protected = false;
};

std::filesystem::path save_temp_path(const std::filesystem::path& save_file);
std::filesystem::path save_backup_path(const std::filesystem::path& save_file);
std::filesystem::path save_invalid_path(const std::filesystem::path& save_file);

// The save file of `name` in `sub_folder` under `saves_folder`, or nothing when the two would lead
// outside the saves folder (absolute paths, "..", a name that is empty or holds a folder).
std::optional<std::filesystem::path> save_file_path(const std::filesystem::path& saves_folder,
                                                    const std::filesystem::path& sub_folder, const std::string& name);

// Reads the save of `size` bytes. A save file of the right size wins; otherwise a backup of the
// right size; a save file of the wrong size is kept aside under ".invalid" before anything else
// happens to it, and with no usable backup its leading bytes are loaded.
LoadedSave load_save_file(const std::filesystem::path& save_file, std::size_t size);

// The two steps of one durable write: the bytes into the flushed ".temp" file, then the commit
// (the current save, when it is a complete one, copied to ".bak"; the ".temp" file renamed over
// the save file). Each returns false on failure with the save file untouched.
bool write_save_temp(const std::filesystem::path& save_file, std::span<const std::uint8_t> bytes);
bool commit_save_temp(const std::filesystem::path& save_file, std::size_t size);

}  // namespace runtime
