#pragma once
// The mod system's answers to the runtime (runtime/mods.h), by the program's mod context: the
// program registers them before it starts the runtime.

#include "runtime/mods.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace runtime {

namespace mods {

// Every answer below, for runtime::register_mod_system.
const ModSystem& runtime_mod_system();

}  // namespace mods

void mods_clear_recompiler_state();
void mods_set_mods_list_path(const std::filesystem::path& path);
void mods_set_config_folder(const std::filesystem::path& path);
std::vector<ModOpenError> mods_scan(const std::filesystem::path& mods_folder);
std::string mod_open_error_text(int error);
void mods_finish_scan();
void mods_register_game(const std::string& mod_game_id);
void mods_set_game_mode(const std::string& game_mode);
std::vector<ModLoadError> mods_load(const GameEntry& game, const std::string& game_mode, std::uint8_t* rdram,
                                    guest_context* ctx, std::uint32_t load_address, std::uint32_t& ram_used);
std::string mod_load_error_text(int error);
// The display name of a mod, or empty when the mod system has no details of it.
std::string mod_display_name(const std::string& mod_id);
// The exports of the hooks' return values and of the mods' configuration.
void mods_register_exports();

}  // namespace runtime
