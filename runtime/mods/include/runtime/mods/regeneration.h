#pragma once
// Game functions that mods hook but no mod replaces get new host code: their MIPS code, read from
// the cartridge image, is recompiled with calls to their hook slots, and the start of their
// translated host code jumps to it.

#include "recompiler/mod_symbols.h"
#include "recompiler/recompiler_context.h"
#include "runtime/mods/errors.h"
#include "runtime/mods/live_recompiler_code_handle.h"
#include "runtime/mods/mod_context.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace runtime::mods {

struct RegenerationPlan {
    struct Section {
        std::uint32_t rom_address = 0;
        std::uint32_t ram_address = 0;
        std::uint16_t section_number = 0;
        std::size_t first_function = 0;
    };
    struct Function {
        std::uint32_t offset = 0;  // from its section's start
        std::uint32_t size = 0;    // bytes of MIPS code
    };
    std::vector<Section> sections;
    std::vector<Function> functions;
    std::vector<guest_func> host_functions;  // the translated host code of each function
    HookSlotsByFunction entry_hooks;
    HookSlotsByFunction return_hooks;
};

// `hooks` sorted by section ROM address, then function address. One CodeLoadFailed error (no
// mod id, the hook's section and function in the text) when a hook names no translated function,
// or one without MIPS code.
std::vector<ModLoadErrorDetails> plan_hook_regeneration(const std::vector<UnprocessedHook>& hooks,
                                                        const mipsgen::SectionRomMap& section_rom_map,
                                                        RegenerationPlan& plan);
// False when a planned function's code lies outside the image.
bool build_regeneration_context(mipsgen::RecompilerContext& context, const RegenerationPlan& plan,
                                std::span<const std::uint8_t> code_bytes);
// The recompiled functions with every game function's host code patched to jump to them; no code,
// with nothing patched, when they cannot be built. The code is written into the arena, which is
// sealed before any game function jumps to it.
RegeneratedFunctions build_regenerated_code(const RegenerationPlan& plan, std::span<const std::uint8_t> code_bytes,
                                            mipsgen::CodeArena& arena);
// Points the game functions back at their own host code; their regenerated code may then go.
void restore_regenerated_functions(RegeneratedFunctions& regenerated);

}  // namespace runtime::mods
