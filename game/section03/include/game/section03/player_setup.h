#pragma once
// The player's set-up: binding the player's records to the current character, allocating the two
// work blocks at world start, loading and releasing the character's resources, and resetting the
// parameter record at every stage set-up, return and placement.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_PLAYER_SETUP(F, ALIAS)          \
    F(velm_player_bind_records, 0x801C9364, 0x70)      \
    F(velm_player_load_resources, 0x801C93D4, 0x3C0)   \
    F(velm_player_release_resources, 0x801C9794, 0x54) \
    F(velm_player_params_init, 0x801C97E8, 0x2F0)      \
    F(velm_player_create, 0x801C9AD8, 0xC4)            \
    F(velm_player_reload, 0x801C9B9C, 0x44)            \
    F(velm_player_reload_for_return, 0x801C9BE0, 0x78) \
    F(velm_player_reset_for_stage, 0x801C9C58, 0x64)   \
    /* f12 x, f14 y, a2 z, a3 heading (float bits). */ \
    F(velm_player_place, 0x801C9CBC, 0x7C)             \
    F(velm_player_release_all, 0x801C9D38, 0x30)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PLAYER_SETUP)

namespace game::section03 {

// The character's resources in the module's data. Four lists of s16 resource numbers, each ended by
// -1, fill the resource kinds 1 to 4 of the player record slot by slot; every number is offset by
// the character's entry of the offset table.
constexpr std::uint32_t kPlayerResourceLists = 0x801FA130;
constexpr std::uint32_t kPlayerResourceOffsets = 0x801FA1A4;  // s16 per character
// A velm_player_item_resources per character.
constexpr std::uint32_t kPlayerItemResources = 0x801FA238;
// The held-item model, then the kind-3 slots 40 to 43.
struct velm_player_item_resources : GuestRecord {
    static constexpr std::uint32_t kSize = 10;
    using GuestRecord::GuestRecord;
    GuestField<std::int16_t> model{this, 0x0};
    GuestArrayField<std::int16_t, 4> slots{this, 0x2};
};
constexpr std::uint32_t kPlayerItemResourcesSize = velm_player_item_resources::kSize;
// A velm_player_float_resources per character.
constexpr std::uint32_t kPlayerFloatResources = 0x801FA274;
// The float object's model and animation.
struct velm_player_float_resources : GuestRecord {
    static constexpr std::uint32_t kSize = 4;
    using GuestRecord::GuestRecord;
    GuestField<std::int16_t> model{this, 0x0};
    GuestField<std::int16_t> animation{this, 0x2};
};
constexpr std::uint32_t kPlayerFloatResourcesSize = velm_player_float_resources::kSize;

}  // namespace game::section03
