#pragma once
// How a section of translated game code describes itself. Each game/sectionNN folder defines
// `velm_sectionNN_definition()` (declared for all of them in the generated
// game/section_definitions.h); the section table is assembled from the folders present, so adding a
// function only ever touches its own section's function list.

#include "game/enemy_store_rows.h"
#include "game/game_mode_entries.h"
#include "game/object_kinds.h"
#include "runtime/sections.h"

#include <array>
#include <cstdint>
#include <span>

namespace game {

struct SectionDefinition {
    std::uint32_t index;     // the section's number, 0-49
    std::uint32_t rom_addr;  // where it lies in the cartridge
    std::uint32_t ram_addr;  // the guest address it was linked for
    std::uint32_t size;
    std::span<const runtime::FunctionEntry> functions;
    // The object kinds whose routines the section holds (game/object_kinds.h).
    std::span<const ObjectKindRoutines> object_kinds;
    // The float stores of its enemy routines that the native enemy layer takes as plain terms
    // (game/enemy_store_rows.h).
    std::span<const EnemyStoreRow> enemy_store_rows;
    // The overlays it is loaded over, nearest first, 0 for none (kLoadedOver of its addresses.h):
    // the game copies it only while they stay loaded.
    std::array<std::uint8_t, 2> loaded_over{};
    // The game modes it starts (game/game_mode_entries.h).
    std::span<const GameModeEntry> game_mode_entries;
};

// An entry of a function list, written with the function's guest address.
constexpr runtime::FunctionEntry function_at(guest_func func, std::uint32_t section_ram, std::uint32_t address,
                                             std::uint32_t mips_size) {
    return {func, address - section_ram, mips_size};
}

constexpr std::uint32_t kSectionCount = 50;

// The section table of every section built into the program, sorted by the runtime at each boot.
runtime::SectionTable section_table();
// The definitions of every section built into the program, by section number.
std::span<const SectionDefinition* const> section_definitions();

}  // namespace game
