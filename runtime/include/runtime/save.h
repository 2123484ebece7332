#pragma once
// The save medium of the running game: a byte buffer in the medium's own byte order that mirrors
// one save file in "saves" under the program folder. Guest threads read and change the buffer;
// the save writer thread turns each burst of changes into one durable write of the file.

#include "runtime/runtime.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace runtime {

// The folder of the save files, in the program folder.
inline constexpr const char* kSavesFolderName = "saves";

std::uint32_t save_size_of(SaveType type);
bool save_type_allows_eeprom(SaveType type);
bool save_type_allows_sram(SaveType type);

// Game start: the path from the game id, the buffer read from disk, the writer started.
void open_save_file(std::uint8_t* rdram);
// Shutdown: stops the writer after it has written every change made before the call.
void close_save_file();

// Copies between the buffer and guest RAM or host bytes under the save mutex. A range that does
// not lie inside the buffer is refused with an error message and touches nothing.
bool read_save_to_ram(std::uint8_t* rdram, std::uint32_t address, std::uint32_t offset, std::uint32_t count);
bool write_ram_to_save(std::uint8_t* rdram, std::uint32_t address, std::uint32_t offset, std::uint32_t count);
bool read_save_bytes(std::uint8_t* out, std::uint32_t offset, std::uint32_t count);
bool write_bytes_to_save(const std::uint8_t* bytes, std::uint32_t offset, std::uint32_t count);

// Writes every change made before the call to the old file, then reads `name` in `sub_folder` of
// the saves folder. A sub-folder or name that leads outside the saves folder is refused (false).
bool switch_save_file(const std::filesystem::path& sub_folder, const std::string& name);
std::filesystem::path get_save_file_path();

// What the PC menu shows about saving.
struct SaveStatus {
    bool write_failing = false;  // the latest write or commit failed; it is retried
    bool unwritten_changes = false;
    std::string message;  // the latest problem, empty when none
};
SaveStatus get_save_status();

constexpr const char* kSaveWriteFailedMessage =
    "Failed to write to the save file. Check your file permissions and whether the save folder has been moved to "
    "Dropbox or similar, as this can cause issues.";

}  // namespace runtime
