#pragma once
// What the runtime asks of the mod system. The program hands the mod system over before it starts
// the runtime (register_mod_system; velm_mods answers with runtime::mods::runtime_mod_system(),
// runtime/mods/runtime_api.h), so the runtime links no mod system of its own: a program that
// registers none (a test game, a section's tests) scans no mods folder, loads no mod and registers
// no mod exports. Every call is made with the runtime's mods mutex held. This game registers no mod
// game id, so in play no mod folder is scanned and no mod loads; the exports are registered all the
// same.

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

struct ModSystem {
    void (*clear_recompiler_state)();
    void (*set_mods_list_path)(const std::filesystem::path& path);
    void (*set_config_folder)(const std::filesystem::path& path);
    std::vector<ModOpenError> (*scan)(const std::filesystem::path& mods_folder);
    std::string (*open_error_text)(int error);
    void (*finish_scan)();
    void (*register_game)(const std::string& mod_game_id);
    void (*set_game_mode)(const std::string& game_mode);
    std::vector<ModLoadError> (*load)(const GameEntry& game, const std::string& game_mode, std::uint8_t* rdram,
                                      guest_context* ctx, std::uint32_t load_address, std::uint32_t& ram_used);
    std::string (*load_error_text)(int error);
    // The display name of a mod, or empty when the mod system has no details of it.
    std::string (*display_name)(const std::string& mod_id);
    // The exports of the hooks' return values and of the mods' configuration.
    void (*register_exports)();
};

// Before the runtime starts; the games registered before it are handed on to it.
void register_mod_system(const ModSystem& system);

}  // namespace runtime
