#pragma once
// Game modes: the process that turns the mode word into loaded overlay code and an installed
// entry, the overlay loaders, the overlay-area clear and the loader of numbered cartridge items.

#include "game/function_table.h"
#include "game/section.h"

#include <array>
#include <cstdint>
#include <span>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_GAME_MODES(F, ALIAS)                                 \
    F(velm_initial_game_process, 0x800433D8, 0x428)                         \
    F(velm_overlay_area_clear, 0x80043390, 0x48)                            \
    /* a0 ROM table (0, 50 or 51), a1 item -> v0 the asset record index. */ \
    F(velm_load_rom_item, 0x80042E30, 0xF0)                                 \
    F(velm_load_section_1, 0x800430EC, 0x34)                                \
    F(velm_load_section_2, 0x80043154, 0x34)                                \
    F(velm_load_section_3, 0x80043120, 0x34)                                \
    F(velm_load_section_20, 0x80043188, 0x34)                               \
    F(velm_load_section_21, 0x800431BC, 0x34)                               \
    F(velm_load_section_22, 0x800431F0, 0x34)                               \
    F(velm_load_section_23, 0x80043224, 0x34)                               \
    F(velm_load_section_24, 0x80043258, 0x34)                               \
    F(velm_load_section_25, 0x8004328C, 0x34)                               \
    F(velm_load_section_26, 0x800432C0, 0x34)                               \
    F(velm_load_section_27, 0x800432F4, 0x34)                               \
    F(velm_load_section_28, 0x80043328, 0x34)                               \
    F(velm_load_section_29, 0x8004335C, 0x34)                               \
    F(velm_load_section_49, 0x800430B8, 0x34)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_GAME_MODES)

namespace game::section00 {

// The cartridge's item table of most items, velm_load_rom_item's first argument for them.
constexpr std::uint32_t kMainRomItemTable = 0;

// The top of the scene memory a game mode starts with; the world's first scene heap lies there too.
constexpr std::uint32_t kSceneMemoryTopForModes = 0x80385000;
// The overlay area: the first mode overlays load here, and a mode's start clears it up to the
// scene memory's top.
constexpr std::uint32_t kOverlayArea = 0x801B3770;

// Where each overlay lies in the cartridge and where the game loads it, as the section's definition
// declares it; the same values as the section's record in the section table, so the overlay tracking
// registers it.
struct OverlayPlacement {
    std::uint32_t section;
    guest_func loader;
    std::uint32_t rom;
    std::uint32_t ram;
    std::uint32_t size;
};

// The placement of an overlay of the registered sections that a loader of this job copies, or
// nullptr.
const OverlayPlacement* overlay_placement(std::uint32_t section);

// A game mode: the overlays it loads, in order, and the entry it installs, which lies in the last
// of them (in section 0 when it loads none).
struct GameMode {
    std::uint32_t mode;
    std::array<std::uint32_t, 3> sections;  // 0 ends the list
    std::uint32_t entry;
};

// The modes of the registered sections, by mode number.
std::span<const GameMode> game_modes();

// Takes the game modes and overlay placements from the sections' definitions, before the first
// mode switch: each section names the modes it starts (its game_mode_entries.h) and the overlays
// it is loaded over, which a mode loads first, farthest first. A mode whose overlays the sections
// do not all hold is left out, as in a program built without them; a mode two sections name is a
// broken table and ends the program. An empty list forgets them.
void register_game_modes(std::span<const game::SectionDefinition* const> sections);

// The modes whose entries lie in section 0, where no translated function answers for them.
constexpr std::uint32_t kFirstSection0ModeEntry = 92;
constexpr std::uint32_t kLastSection0ModeEntry = 96;

}  // namespace game::section00
