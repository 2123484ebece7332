#pragma once
// The guards with which the player's state routines begin: hazard surfaces, pending hits and the
// flight hazard countdown; the surfaces that take exits, push, spin or carry the player; the
// switches into and out of flight with the items each mode allows; and the jump off a spring.

#include "game/function_table.h"
#include "game/section03/stage_setup.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_PLAYER_GUARDS(F, ALIAS)                                     \
    /* a0 1 skips the hit checks -> v0 1 when the state changed. */                \
    F(velm_player_contact_guard, 0x801C2978, 0x2B8)                                \
    /* -> v0 1 when the state changed. */                                          \
    F(velm_s3_core_801C2E94, 0x801C2E94, 0x19C)                                    \
    /* -> v0 an event-area number to go to instead, kExitTaken or kExitRefused. */ \
    F(velm_player_exit_message, 0x801C2C30, 0x264)                                 \
    F(velm_player_flight_enter_guard, 0x801C3030, 0x58)                            \
    F(velm_player_flight_leave_guard, 0x801C3088, 0x68)                            \
    F(velm_player_mode_items, 0x801C12F0, 0x94)                                    \
    F(velm_player_hazard_restart, 0x801C07DC, 0x20)                                \
    F(velm_player_support_spring, 0x801C0200, 0xA8)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PLAYER_GUARDS)

namespace game::section03 {

// What velm_player_exit_message answers besides an event-area number (352 to 368), which the exit
// state hands to the area request in place of the exit.
constexpr std::int32_t kExitTaken = -1;
constexpr std::int32_t kExitRefused = -2;

// The area record's exit table (0: the area has no exits).
struct velm_area_exits : velm_area_record {
    using velm_area_record::velm_area_record;
    GuestField<std::uint32_t> exit_table{this, 0x08};
};

// The scale of the blast's effect E, one float per character, in the module's data.
constexpr std::uint32_t kBlastEffectScales = 0x801FA684;

// Ticks of flight before the hazard costs health.
constexpr std::int16_t kHazardCountdownStart = 1200;
// The kind of support that throws the player up.
constexpr std::int16_t kSpringKind = 519;

}  // namespace game::section03
