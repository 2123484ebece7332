#include "runtime/mods/bps_patch.h"
#include "runtime/mods/events.h"
#include "runtime/mods/hooks.h"
#include "runtime/mods/mod_context.h"
#include "runtime/rom.h"

#include <cstdio>

namespace runtime::mods {

namespace {

// Each stage runs only when the earlier ones found nothing wrong.
bool failed(const std::vector<ModLoadErrorDetails>& errors) { return !errors.empty(); }

}  // namespace

void ModContext::on_code_mod_enabled(ModContext& context, const OpenedMod& mod) {
    if (const auto it = context.loaded_by_id_.find(mod.manifest.mod_id); it != context.loaded_by_id_.end()) {
        context.loaded_code_mods_.push_back(it->second);
    }
}

ModLoadError ModContext::load_mod(OpenedMod& mod, std::string& error_param) {
    if (compare_versions(get_project_version(), mod.manifest.minimum_runtime_version) < 0) {
        error_param = version_text(mod.manifest.minimum_runtime_version);
        return ModLoadError::RequiresNewerProjectVersion;
    }
    run_content_actions(mod, true);
    return ModLoadError::Good;
}

void ModContext::check_dependencies(OpenedMod& mod, std::vector<std::pair<ModLoadError, std::string>>& problems) {
    problems.clear();
    if (!mod.manifest.dependencies.empty()) {
        mod.runtime_toggleable = false;
    }
    for (const auto& dependency : mod.manifest.dependencies) {
        if (dependency.optional) {
            continue;
        }
        const auto loaded = loaded_by_id_.find(dependency.mod_id);
        if (loaded == loaded_by_id_.end()) {
            problems.emplace_back(ModLoadError::MissingDependency, dependency.mod_id);
            continue;
        }
        OpenedMod& provider = opened_mods_[loaded->second];
        if (compare_versions(dependency.version, provider.manifest.version) > 0) {
            problems.emplace_back(ModLoadError::WrongDependencyVersion,
                                  "requires mod \"" + dependency.mod_id + "\" " +
                                      version_numbers_text(dependency.version) + ", got " +
                                      version_numbers_text(provider.manifest.version));
        }
        provider.runtime_toggleable = false;
    }
}

std::vector<ModLoadErrorDetails> ModContext::load_mods(const GameEntry& game, const std::string& game_mode,
                                                       std::uint32_t code_base, std::uint32_t& ram_used) {
    (void)code_base;  // where code mods will be placed
    ram_used = 0;
    event_count_ = 0;
    loaded_code_mods_.clear();
    std::vector<ModLoadErrorDetails> errors;
    const auto game_index = game_index_of(game.mod_game_id);
    if (!game_index) {
        return {{game.mod_game_id, ModLoadError::InvalidGame, ""}};
    }
    if (active_game_ >= 0) {
        std::printf("Mods already loaded!\n");
        std::fflush(stdout);
        return {};
    }

    std::vector<std::size_t> active;
    for (std::size_t index = 0; index < opened_mods_.size(); ++index) {
        OpenedMod& mod = opened_mods_[index];
        const auto& id = mod.manifest.mod_id;
        const bool enabled = enabled_ids_.contains(id) || auto_enabled_ids_.contains(id);
        if (!mod.is_for_game(*game_index) || !enabled || (mod.manifest.custom_gamemode && id != game_mode)) {
            continue;
        }
        active.push_back(index);
        loaded_by_id_.emplace(id, index);
        std::printf("Loading mod %s\n", id.c_str());
        std::string param;
        if (const auto result = load_mod(mod, param); result != ModLoadError::Good) {
            errors.push_back({id, result, param});
        }
    }
    std::fflush(stdout);
    if (failed(errors)) {
        unload_mods();
        return errors;
    }

    const OpenedMod* patch_mod = nullptr;
    for (const std::size_t index : active) {
        const OpenedMod& mod = opened_mods_[index];
        const auto& kinds = mod.content_kinds;
        if (std::find(kinds.begin(), kinds.end(), rom_patch_kind_) == kinds.end()) {
            continue;
        }
        if (patch_mod == nullptr) {
            patch_mod = &mod;
        } else {
            errors.push_back({mod.manifest.mod_id, ModLoadError::RomPatchConflict,
                              "conflicts with " + patch_mod->manifest.display_name});
        }
    }
    if (failed(errors)) {
        unload_mods();
        return errors;
    }

    if (patch_mod != nullptr) {
        std::vector<std::uint8_t> patch;
        const FileRead read = patch_mod->manifest.file_handle->read_file("patch.bps", kMaxModFileSize, patch);
        if (read != FileRead::Read) {
            unload_mods();
            return {{patch_mod->manifest.mod_id, ModLoadError::InvalidRomPatch,
                     read == FileRead::TooLarge ? "patch.bps is too large" : "patch.bps cannot be read"}};
        }
        std::vector<std::uint8_t> patched;
        if (apply_bps_patch(get_rom(), patch, patched) != kBpsApplied) {
            unload_mods();
            return {{patch_mod->manifest.mod_id, ModLoadError::InvalidRomPatch, ""}};
        }
        set_rom(std::move(patched));
    }

    for (const std::size_t index : active) {
        std::vector<std::pair<ModLoadError, std::string>> problems;
        check_dependencies(opened_mods_[index], problems);
        for (auto& [error, text] : problems) {
            errors.push_back({opened_mods_[index].manifest.mod_id, error, std::move(text)});
        }
    }
    if (failed(errors)) {
        unload_mods();
        return errors;
    }

    // Code mods need the run-time recompiler, which this build does not have: they are refused
    // rather than silently left out.
    for (const std::size_t index : loaded_code_mods_) {
        errors.push_back({opened_mods_[index].manifest.mod_id, ModLoadError::CodeLoadFailed,
                          error_to_string(CodeModLoadError::InternalError)});
    }
    if (failed(errors)) {
        unload_mods();
        return errors;
    }

    resize_event_table(event_count_);
    resize_hook_slot_table(0);
    sort_event_callbacks(order_positions_);
    sort_hooks(order_positions_);
    active_game_ = static_cast<std::int64_t>(*game_index);
    return {};
}

void ModContext::unload_mods() {
    loaded_by_id_.clear();
    clear_event_callbacks();
    clear_hooks();
    event_count_ = 0;
    active_game_ = -1;
}

}  // namespace runtime::mods
