#include "runtime/mods/bps_patch.h"
#include "runtime/mods/events.h"
#include "runtime/mods/game_sections.h"
#include "runtime/mods/hooks.h"
#include "runtime/mods/mod_context.h"
#include "runtime/mods/regeneration.h"
#include "runtime/rom.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace runtime::mods {

namespace {

// Each stage runs only when the earlier ones found nothing wrong.
bool failed(const std::vector<ModLoadErrorDetails>& errors) { return !errors.empty(); }

std::string code_error_text(CodeModLoadError error, const std::string& detail) {
    return error_to_string(error) + (detail.empty() ? "" : ": " + detail);
}

// The game code hooked functions are recompiled from: the stored image, or what the game's own
// routine unpacks from it. Taken after any ROM patch, so hooks see the patched code.
std::vector<std::uint8_t> hook_source_image(const GameEntry& game) {
    const auto rom = get_rom();
    if (!game.is_compressed) {
        return {rom.begin(), rom.end()};
    }
    return game.decompression_routine ? game.decompression_routine(rom) : std::vector<std::uint8_t>{};
}

// The code a stage wrote becomes executable before the next stage can point anything at it.
void seal_written_code(mipsgen::CodeArena& arena, std::vector<ModLoadErrorDetails>& errors) {
    if (!arena.seal()) {
        errors.push_back({"", ModLoadError::CodeLoadFailed, error_to_string(CodeModLoadError::InternalError)});
    }
}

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
                                                       std::uint8_t* rdram, std::uint32_t code_base,
                                                       std::uint32_t& ram_used) {
    ram_used = 0;
    event_count_ = 0;
    recompiled_instructions_ = 0;
    loaded_code_mods_.clear();
    std::vector<ModLoadErrorDetails> errors;
    const auto game_index = game_index_of(game.mod_game_id);
    if (!game_index) {
        return {{game.mod_game_id, ModLoadError::InvalidGame, ""}};
    }
    if (active_game_ >= 0 || !patched_functions_.empty()) {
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
        const FileRead read = patch_mod->manifest.file_handle->read_file("patch.bps", kBpsMaxPatchSize, patch);
        if (read != FileRead::Read) {
            return {{patch_mod->manifest.mod_id, ModLoadError::InvalidRomPatch,
                     read == FileRead::TooLarge ? "patch.bps is too large" : "patch.bps cannot be read"}};
        }
        std::vector<std::uint8_t> patched;
        if (apply_bps_patch(get_rom(), patch, patched) != kBpsApplied) {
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

    const std::vector<std::uint8_t> hook_image = hook_source_image(game);
    const mipsgen::SectionRomMap section_rom_map = game_section_rom_map();
    std::vector<std::uint32_t> base_events(opened_mods_.size(), 0);
    std::uint32_t code_address = code_base;
    for (const std::size_t index : loaded_code_mods_) {
        OpenedMod& mod = opened_mods_[index];
        const auto events_before = static_cast<std::uint32_t>(event_count_);
        std::uint32_t used = 0;
        std::string detail;
        const auto result = load_code_image(rdram, section_rom_map, mod, static_cast<std::int32_t>(code_address),
                                            !hook_image.empty(), used, detail);
        if (result != CodeModLoadError::Good) {
            errors.push_back({mod.manifest.mod_id, ModLoadError::CodeLoadFailed, code_error_text(result, detail)});
            continue;
        }
        base_events[index] = events_before;
        code_address += used;
        ram_used += used;
    }
    if (failed(errors)) {
        unload_mods();
        return errors;
    }

    resize_event_table(event_count_);
    resize_hook_slot_table(hook_slots_.size());
    processed_hook_slots_.assign(hook_slots_.size(), false);

    for (const std::size_t index : loaded_code_mods_) {
        std::string detail;
        if (const auto result = create_code_handle(opened_mods_[index], base_events[index], detail);
            result != CodeModLoadError::Good) {
            errors.push_back(
                {opened_mods_[index].manifest.mod_id, ModLoadError::CodeLoadFailed, code_error_text(result, detail)});
        }
    }
    seal_written_code(code_arena_, errors);
    if (failed(errors)) {
        unload_mods();
        return errors;
    }

    for (const std::size_t index : loaded_code_mods_) {
        std::string detail;
        if (const auto result = link_mod_code(opened_mods_[index], index, detail); result != CodeModLoadError::Good) {
            errors.push_back(
                {opened_mods_[index].manifest.mod_id, ModLoadError::CodeLoadFailed, code_error_text(result, detail)});
        }
    }
    seal_written_code(code_arena_, errors);
    if (failed(errors)) {
        unload_mods();
        return errors;
    }

    std::vector<UnprocessedHook> unprocessed;
    for (const auto& [key, slot] : hook_slots_) {
        set_hook_slot_at_return(slot, key.at_return);
        if (!processed_hook_slots_[slot]) {
            unprocessed.push_back({key, slot});
        }
    }
    if (!unprocessed.empty()) {
        std::sort(unprocessed.begin(), unprocessed.end(), [](const UnprocessedHook& a, const UnprocessedHook& b) {
            return std::tie(a.key.section_rom, a.key.vram, a.key.at_return) <
                   std::tie(b.key.section_rom, b.key.vram, b.key.at_return);
        });
        if (auto regeneration_errors = regenerate_hooked_functions(unprocessed, hook_image);
            failed(regeneration_errors)) {
            unload_mods();
            return regeneration_errors;
        }
    }

    sort_event_callbacks(order_positions_);
    sort_hooks(order_positions_);
    active_game_ = static_cast<std::int64_t>(*game_index);
    return {};
}

void ModContext::unload_mods() {
    for (const auto& [function, patched] : patched_functions_) {
        restore_host_code(function, patched.original);
    }
    patched_functions_.clear();
    for (auto& regenerated : regenerated_) {
        restore_regenerated_functions(regenerated);
    }
    regenerated_.clear();
    hook_slots_.clear();
    processed_hook_slots_.clear();
    argument_stubs_.clear();
    unmet_imports_.clear();
    loaded_by_id_.clear();
    clear_event_callbacks();
    clear_hooks();
    event_count_ = 0;
    active_game_ = -1;
}

}  // namespace runtime::mods
