#pragma once
// Spawn points, the spawner and the culler: an area's spawn list loaded from the cartridge with the
// stage overlays its kinds need, and the pass of every tick that shrinks out and releases world
// objects far from the view point, re-arms the spawn points of culled ones, and runs the spawn
// routine of each armed point the view point has come near. Distances are squared.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_SPAWNER(F, ALIAS)                           \
    /* a0 a byte's address; the sets return what they stored. */   \
    F(velm_byte_flag_clear, 0x801E4740, 0x8)                       \
    F(velm_byte_flag_set, 0x801E4748, 0xC)                         \
    F(velm_byte_flag_set_2, 0x801E4754, 0xC)                       \
    F(velm_byte_flag_set_3, 0x801E4760, 0xC)                       \
    F(velm_byte_flag_get, 0x801E476C, 0x8)                         \
    /* a0, a1, a2 the overlay numbers of slots A, B, C; 0 none. */ \
    F(velm_stage_overlays_load, 0x801E4774, 0xC8)                  \
    /* -> v0 -1. */                                                \
    F(velm_spawn_context_reset, 0x801E483C, 0x58)                  \
    F(velm_objects_init_area, 0x801E4894, 0x23C)                   \
    F(velm_objects_spawn_and_cull, 0x801E4AD0, 0x598)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_SPAWNER)
// The spawn-point editor's names for the state-byte accessors and the overlay loader.
VELM_FUNCTION_NAME_ALIAS(section03, velm_spawn_state_set_spawned, velm_byte_flag_set_3)
VELM_FUNCTION_NAME_ALIAS(section03, velm_spawn_state_get, velm_byte_flag_get)
VELM_FUNCTION_NAME_ALIAS(section03, velm_objects_load_stage_overlays, velm_stage_overlays_load)

namespace game::section03 {

// `velm_spawn_point_state`: what the state byte of a spawn-point entry says.
namespace spawn_state {
constexpr std::uint8_t kNone = 0;  // no entry, or used up: its object was destroyed
constexpr std::uint8_t kArmed = 1;
constexpr std::uint8_t kDespawned = 2;
constexpr std::uint8_t kSpawned = 3;
}  // namespace spawn_state

// Where the stage overlays' cartridge ranges lie (a velm_rom_range per overlay, from overlay 1) and
// where each slot's overlay is loaded.
constexpr std::uint32_t kOverlayRangesA = 0x801FC020;
constexpr std::uint32_t kOverlayRangesB = 0x801FC0A8;
constexpr std::uint32_t kOverlayRangesC = 0x801FC100;
constexpr std::uint32_t kOverlaySlotA = 0x8021D6D0;
constexpr std::uint32_t kOverlaySlotB = 0x8022D6D0;
constexpr std::uint32_t kOverlaySlotC = 0x8023D6D0;
// The description list a container's special prize is created from, in the data of the stage
// overlay loaded in slot B (its kind 309's list).
constexpr std::uint32_t kSlotBSpecialPrizeList = 0x802305A4;

// An area's spawn list in the cartridge: 261 entries from this base plus the area record's word +4.
constexpr std::uint32_t kAreaSpawnLists = 0x15F040;
constexpr std::uint32_t kAreaSpawnListSize = 5220;

}  // namespace game::section03
