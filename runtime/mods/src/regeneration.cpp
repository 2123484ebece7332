#include "runtime/mods/regeneration.h"

#include "runtime/mods/game_sections.h"

#include <fmt/format.h>

#include <cstring>

namespace runtime::mods {

namespace {

std::vector<ModLoadErrorDetails> hook_error(CodeModLoadError error, const HookKey& key) {
    return {{"", ModLoadError::CodeLoadFailed,
             error_to_string(error) + fmt::format(": section: 0x{:x} func: 0x{:08x}", key.section_rom, key.vram)}};
}

}  // namespace

std::vector<ModLoadErrorDetails> plan_hook_regeneration(const std::vector<UnprocessedHook>& hooks,
                                                        const mipsgen::SectionRomMap& section_rom_map,
                                                        RegenerationPlan& plan) {
    plan = RegenerationPlan{};
    const HookKey* previous = nullptr;
    for (const auto& hook : hooks) {
        const bool new_section = previous == nullptr || previous->section_rom != hook.key.section_rom;
        if (new_section) {
            const auto number = section_rom_map.find(hook.key.section_rom);
            const SectionRecord* record = number != section_rom_map.end() ? game_section(number->second) : nullptr;
            if (record == nullptr) {
                return hook_error(CodeModLoadError::HookedFunctionMissing, hook.key);
            }
            plan.sections.push_back({record->rom_addr, record->ram_addr, number->second, plan.functions.size()});
        }
        if (new_section || previous->vram != hook.key.vram) {
            const auto& section = plan.sections.back();
            const std::uint32_t offset = hook.key.vram - section.ram_address;
            const FunctionEntry* entry = game_section_entry(section.section_number, offset);
            if (entry == nullptr) {
                return hook_error(CodeModLoadError::HookedFunctionMissing, hook.key);
            }
            if (entry->size == 0) {
                return hook_error(CodeModLoadError::NotHookable, hook.key);
            }
            plan.functions.push_back({offset, entry->size});
            plan.host_functions.push_back(entry->func);
        }
        (hook.key.at_return ? plan.return_hooks : plan.entry_hooks)[plan.functions.size() - 1] = hook.slot;
        previous = &hook.key;
    }
    return {};
}

bool build_regeneration_context(mipsgen::RecompilerContext& context, const RegenerationPlan& plan,
                                std::span<const std::uint8_t> code_bytes) {
    context = mipsgen::RecompilerContext{};
    context.code_bytes.assign(code_bytes.begin(), code_bytes.end());
    for (std::size_t i = 0; i < plan.sections.size(); ++i) {
        const auto& planned = plan.sections[i];
        mipsgen::ModSection section;
        section.rom_offset = planned.rom_address;
        section.vram = planned.ram_address;
        section.name = "patch_section_" + std::to_string(i);
        context.sections.push_back(std::move(section));
        const std::size_t end =
            i + 1 < plan.sections.size() ? plan.sections[i + 1].first_function : plan.functions.size();
        for (std::size_t g = planned.first_function; g < end; ++g) {
            const auto& planned_function = plan.functions[g];
            mipsgen::FunctionRecord function;
            function.vram = planned.ram_address + planned_function.offset;
            function.rom_offset = planned.rom_address + planned_function.offset;
            if (std::uint64_t{function.rom_offset} + planned_function.size > code_bytes.size()) {
                context = mipsgen::RecompilerContext{};
                return false;
            }
            // Words stay in the image's byte order, as the symbol reader leaves a mod's.
            function.words.resize(planned_function.size / 4);
            std::memcpy(function.words.data(), code_bytes.data() + function.rom_offset, 4 * function.words.size());
            function.name = "patch_function_" + std::to_string(g);
            function.section_index = static_cast<std::uint16_t>(i);
            context.functions_by_vram[function.vram].push_back(g);
            context.functions.push_back(std::move(function));
        }
    }
    return true;
}

RegeneratedFunctions build_regenerated_code(const RegenerationPlan& plan, std::span<const std::uint8_t> code_bytes,
                                            mipsgen::CodeArena& arena) {
    mipsgen::RecompilerContext context;
    if (!build_regeneration_context(context, plan, code_bytes)) {
        return {};
    }
    // Other game functions are reached through the function map, wherever their sections lie.
    context.game_references_relocated_at_runtime = true;
    context.every_call_through_lookup = true;
    std::vector<std::uint64_t> section_numbers;
    for (const auto& section : plan.sections) {
        section_numbers.push_back(section.section_number);
    }
    RegeneratedFunctions regenerated;
    regenerated.code = std::make_unique<LiveRecompilerCodeHandle>(
        context, runtime_bindings(0), plan.entry_hooks, plan.return_hooks, section_numbers, CodeOrigin::Regenerated,
        arena, "the game's hooked code");
    std::string text;
    if (!arena.seal() || !regenerated.code->is_good() ||
        regenerated.code->resolve_reference_symbols(context, text) != CodeModLoadError::Good) {
        return {};
    }
    for (std::size_t i = 0; i < plan.host_functions.size(); ++i) {
        const HostCodeBytes original = read_host_code(plan.host_functions[i]);
        if (!write_jump_patch(plan.host_functions[i], regenerated.code->function_at(i))) {
            // None may jump into code that is about to be released.
            restore_regenerated_functions(regenerated);
            return {};
        }
        regenerated.originals.emplace_back(plan.host_functions[i], original);
    }
    return regenerated;
}

void restore_regenerated_functions(RegeneratedFunctions& regenerated) {
    for (const auto& [function, original] : regenerated.originals) {
        restore_host_code(function, original);
    }
    regenerated.originals.clear();
}

std::vector<ModLoadErrorDetails> ModContext::regenerate_hooked_functions(const std::vector<UnprocessedHook>& hooks,
                                                                         std::span<const std::uint8_t> rom) {
    RegenerationPlan plan;
    if (auto errors = plan_hook_regeneration(hooks, game_section_rom_map(), plan); !errors.empty()) {
        return errors;
    }
    if (plan.functions.empty()) {
        return {};
    }
    RegeneratedFunctions regenerated = build_regenerated_code(plan, rom, code_arena_);
    if (!regenerated.code) {
        return {{"", ModLoadError::CodeLoadFailed, error_to_string(CodeModLoadError::InternalError)}};
    }
    regenerated_.push_back(std::move(regenerated));
    return {};
}

}  // namespace runtime::mods
