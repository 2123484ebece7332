#pragma once
// The save medium's files on disk: the save file and the ".bak" copy of the previous save. Each is
// replaced only by an atomic rename of a complete, flushed temporary of a name no other writer
// picks, so neither a crash at any moment nor a second writer leaves a torn or empty save behind.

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

// One durable write of the save: the current save, when it is a complete one, replaces ".bak";
// then `bytes` replace the save file. False on failure, with the save file as it was.
bool write_save_file(const std::filesystem::path& save_file, std::span<const std::uint8_t> bytes);

}  // namespace runtime
