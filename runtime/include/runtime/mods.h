#pragma once
// What the runtime asks of the mod system (velm_mods answers, src/runtime_api.cpp there). Every
// call is made with the runtime's mods mutex held. This game registers no mod game id, so in play
// no mod folder is scanned and no mod loads; the exports are registered all the same.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct guest_context;

namespace runtime {

struct GameEntry;

struct ModOpenError {
    std::filesystem::path mod_path;
    int error;
    std::string parameter;
};

struct ModLoadError {
    std::string mod_id;
    int error;
    std::string parameter;
};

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
void mods_register_hook_exports();
void mods_register_config_exports();

}  // namespace runtime
