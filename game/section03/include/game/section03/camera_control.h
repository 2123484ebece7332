#pragma once
// The world camera's set-up at every stage or room set-up, its table of mode routines, and its
// per-frame control: the camera buttons, the look mode's entry and exit, the 3/4 switch after the
// player, and the one call of the current mode's routine per tick.

#include "game/function_table.h"
#include "runtime/guest_context.h"

#include <array>
#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_CAMERA_CONTROL(F, ALIAS)   \
    /* The set-up dispatcher. */                  \
    F(velm_s3_801DB8F8, 0x801DB8F8, 0x1A8)        \
    F(velm_camera_look_toggle, 0x801DBAA0, 0x1A8) \
    /* Reached by its address. */                 \
    F(velm_camera_look_leave, 0x801DBC48, 0x110)  \
    /* The per-frame update. */                   \
    F(velm_s3_801DBD58, 0x801DBD58, 0x248)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_CAMERA_CONTROL)

namespace game::section03::camera {

// Mode bytes of 16 and above select no routine.
constexpr std::uint32_t kModeCount = 16;
constexpr std::uint8_t kLookMode = 2;

struct ModeRoutine {
    std::uint32_t address;
    guest_func routine;
};

// The mode routine of each mode byte; modes 0 and 1 share one.
const std::array<ModeRoutine, kModeCount>& mode_routines();

}  // namespace game::section03::camera
