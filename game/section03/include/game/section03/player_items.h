#pragma once
// The player's items and aim: starting the current item's use by its trigger mode, the B-button
// charge, the word accessors the projectiles use, and the target in front of the player that an
// attack turns it to before it fires.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_PLAYER_ITEMS(F, ALIAS)                     \
    /* -> v0 1 when an item's action started. */                  \
    F(velm_player_item_use, 0x801C2798, 0x1E0)                    \
    F(velm_player_charge_step, 0x801C261C, 0x17C)                 \
    F(velm_player_projectile_lock_clear, 0x801C05F0, 0xC)         \
    F(velm_player_projectile_lock_set, 0x801C05FC, 0x10)          \
    F(velm_player_projectile_lock_get, 0x801C060C, 0xC)           \
    F(velm_player_charge_full_get, 0x801C0618, 0xC)               \
    F(velm_player_in_free_state, 0x801C0624, 0x60)                \
    /* a0 subject record -> v0 the chosen object record, or 0. */ \
    F(velm_player_find_target, 0x801C0FD8, 0x1D4)                 \
    F(velm_player_face_target, 0x801C11AC, 0x60)                  \
    F(velm_player_probe_ahead, 0x801C120C, 0xE4)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PLAYER_ITEMS)

namespace game::section03 {

// `velm_player_item_table`: per item number the routines that start its use.
struct velm_player_item_entry : GuestRecord {
    static constexpr std::uint32_t kTable = 0x801FA5D0;
    static constexpr std::uint32_t kSize = 12;
    velm_player_item_entry(GuestMemory mem, std::int32_t item)
        : GuestRecord(mem, kTable + kSize * static_cast<std::uint32_t>(item)) {}

    enum Trigger : std::uint8_t { kPressed = 0, kHeld = 1, kCharge = 2 };

    GuestField<std::uint32_t> ground_routine{this, 0x00};
    GuestField<std::uint32_t> air_routine{this, 0x04};
    // Refused while a player projectile is out.
    GuestField<std::uint8_t> one_projectile{this, 0x08};
    GuestField<std::uint8_t> trigger{this, 0x09};
};

// The degree-to-radian double of the module's data for the point ahead of an attack.
constexpr std::uint32_t kProbeAheadRadians = 0x802105A0;

// The charge counter stands here when full.
constexpr std::int32_t kChargeFull = 50;

}  // namespace game::section03
