// The runtime's calls into the mod system, answered by the program's mod context. The runtime
// holds its mods mutex around each of them.
#include "runtime/mods/runtime_api.h"

#include "runtime/mods/exports.h"
#include "runtime/mods/hooks.h"
#include "runtime/mods/mod_context.h"

namespace runtime {

using mods::mod_context;

void mods_clear_recompiler_state() {}

void mods_set_mods_list_path(const std::filesystem::path& path) { mod_context().set_mod_list_path(path); }

void mods_set_config_folder(const std::filesystem::path& path) { mod_context().set_config_folder(path); }

std::vector<ModOpenError> mods_scan(const std::filesystem::path& mods_folder) {
    std::vector<ModOpenError> errors;
    try {
        for (auto& failure : mod_context().scan_mods_folder(mods_folder)) {
            errors.push_back({failure.path, static_cast<int>(failure.error), std::move(failure.error_text)});
        }
    } catch (const std::filesystem::filesystem_error& error) {
        // A mods folder that cannot be listed is reported like a mod that cannot be read; the
        // program goes on without the mods it did not reach.
        errors.push_back({mods_folder, static_cast<int>(mods::ModOpenError::FileReadError), error.what()});
    }
    return errors;
}

std::string mod_open_error_text(int error) { return mods::error_to_string(static_cast<mods::ModOpenError>(error)); }

void mods_finish_scan() { mod_context().load_mods_config(); }

void mods_register_game(const std::string& mod_game_id) { mod_context().register_mod_game_id(mod_game_id); }

void mods_set_game_mode(const std::string& game_mode) { mod_context().set_latest_game_mode(game_mode); }

std::vector<ModLoadError> mods_load(const GameEntry& game, const std::string& game_mode, std::uint8_t* rdram,
                                    guest_context*, std::uint32_t load_address, std::uint32_t& ram_used) {
    std::vector<ModLoadError> errors;
    for (auto& failure : mod_context().load_mods(game, game_mode, rdram, load_address, ram_used)) {
        errors.push_back({std::move(failure.mod_id), static_cast<int>(failure.error), std::move(failure.detail)});
    }
    return errors;
}

std::string mod_load_error_text(int error) { return mods::error_to_string(static_cast<mods::ModLoadError>(error)); }

std::string mod_display_name(const std::string& mod_id) {
    const auto summary = mod_context().find_mod_summary(mod_id);
    return summary ? summary->display_name : std::string{};
}

void mods_register_exports() {
    mods::register_hook_return_exports();
    mods::register_mod_interface_exports();
}

const ModSystem& mods::runtime_mod_system() {
    static constexpr ModSystem kAnswers{
        .clear_recompiler_state = mods_clear_recompiler_state,
        .set_mods_list_path = mods_set_mods_list_path,
        .set_config_folder = mods_set_config_folder,
        .scan = mods_scan,
        .open_error_text = mod_open_error_text,
        .finish_scan = mods_finish_scan,
        .register_game = mods_register_game,
        .set_game_mode = mods_set_game_mode,
        .load = mods_load,
        .load_error_text = mod_load_error_text,
        .display_name = mod_display_name,
        .register_exports = mods_register_exports,
    };
    return kAnswers;
}

}  // namespace runtime
