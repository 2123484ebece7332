// The runtime's side of the mod system while no mod loader is built: nothing is found, nothing
// loads, and no mod exports exist beyond the runtime's own.
#include "runtime/mods.h"

namespace runtime {

void mods_clear_recompiler_state() {}
void mods_set_mods_list_path(const std::filesystem::path&) {}
void mods_set_config_folder(const std::filesystem::path&) {}
std::vector<ModOpenError> mods_scan(const std::filesystem::path&) { return {}; }
std::string mod_open_error_text(int error) { return error == 0 ? "Good" : "Unknown error"; }
void mods_finish_scan() {}
void mods_register_game(const std::string&) {}
void mods_set_game_mode(const std::string&) {}
std::vector<ModLoadError> mods_load(const GameEntry&, const std::string&, std::uint8_t*, guest_context*, std::uint32_t,
                                    std::uint32_t& ram_used) {
    ram_used = 0;
    return {};
}
std::string mod_load_error_text(int error) { return error == 0 ? "Good" : "Unknown error"; }
std::string mod_display_name(const std::string&) { return {}; }
void mods_register_hook_exports() {}
void mods_register_config_exports() {}

}  // namespace runtime
