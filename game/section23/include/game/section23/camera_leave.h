#pragma once
// The minigame's camera (its start view and the zoom after play) and the start of leaving: the
// fade to white, the next game mode and the music's fade.

#include "game/function_table.h"
#include "game/minigame_recording.h"
#include "game/section00/camera.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION23_CAMERA_LEAVE(F, ALIAS)  \
    F(velm_s23_leave, 0x801C3FC0, 0x80)        \
    /* a0 camera record number. */             \
    F(velm_s23_camera_reset, 0x801C4A28, 0x54) \
    /* a0 camera record number. */             \
    F(velm_s23_camera_results_zoom, 0x801C4BB4, 0xA4)

VELM_SECTION_FUNCTIONS(section23, VELM_SECTION23_CAMERA_LEAVE)

namespace game::section23 {

// The leave countdown runs as long as the fade to white.
constexpr std::int32_t kLeaveTicks = 16;
// The next modes: the text-page overlay's when the mode's argument is 1, else the framework's
// selection program.
constexpr std::int32_t kTextPageMode = 90;
constexpr std::int32_t kTextPageModeArgument = 1;
constexpr std::int32_t kSelectionMode = 37;
constexpr std::int32_t kSelectionModeArgument = 3;

// The start view both minigames' camera resets give a camera record: the target at the origin, no
// yaw, and the pitch and distance of the minigame's own.
void set_start_view(const game::section00::velm_camera& camera, float pitch, float distance);

// What the minigames' leave routines share from their frame to the music's fade: the fade to white
// with the countdown at `countdown` set to run as long, then the next mode by the mode's argument.
// The caller lets go of what its own minigame holds, then reloads ra and returns.
void leave_fade_and_next_mode(recording::RecordedRoutine& r, std::uint32_t countdown);

}  // namespace game::section23
