#pragma once
// The functions mods import by name to read their configuration, version, paths and
// dependencies and to switch the save file. Each has the shape of a guest function; those that
// act for the calling mod also receive its index from the loader.

#include "runtime/guest_context.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runtime::mods {

void register_mod_interface_exports();

// A zero-terminated guest string, read through guest memory and never past the end of guest RAM.
// Nothing for address 0, an address outside guest RAM or a string without its terminator.
std::optional<std::string> read_guest_string(std::uint8_t* rdram, std::uint32_t address);
// A copy of `text` in a new guest heap block of (size + 16) rounded down to 16 bytes; its guest
// address, or 0 when the heap has no room.
std::uint32_t return_guest_string(std::uint8_t* rdram, std::string_view text);

void runtime_get_config_u32(std::uint8_t* rdram, guest_context* ctx, std::size_t mod_index);
void runtime_get_config_double(std::uint8_t* rdram, guest_context* ctx, std::size_t mod_index);
void runtime_get_config_string(std::uint8_t* rdram, guest_context* ctx, std::size_t mod_index);
void runtime_free_config_string(std::uint8_t* rdram, guest_context* ctx);
void runtime_get_mod_version(std::uint8_t* rdram, guest_context* ctx, std::size_t mod_index);
void runtime_change_save_file(std::uint8_t* rdram, guest_context* ctx, std::size_t mod_index);
void runtime_get_save_file_path(std::uint8_t* rdram, guest_context* ctx);
void runtime_get_mod_folder_path(std::uint8_t* rdram, guest_context* ctx);
void runtime_get_mod_file_path(std::uint8_t* rdram, guest_context* ctx, std::size_t mod_index);
void runtime_is_dependency_met(std::uint8_t* rdram, guest_context* ctx, std::size_t mod_index);

}  // namespace runtime::mods
