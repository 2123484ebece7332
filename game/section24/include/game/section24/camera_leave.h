#pragma once
// The minigame's camera (its start view and its move after play) and the start of leaving: the
// fade to white, the next game mode, the music's fade and the voice unit let go.

#include "game/function_table.h"
#include "game/section00/voice_manager.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_CAMERA_LEAVE(F, ALIAS)  \
    F(velm_s24_leave, 0x801C3680, 0x90)        \
    /* a0 camera record number. */             \
    F(velm_s24_camera_reset, 0x801C3E44, 0x50) \
    /* a0 camera record number. */             \
    F(velm_s24_camera_results_zoom, 0x801C3FCC, 0xE8)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_CAMERA_LEAVE)
// The actor's side of the game names the camera's routines by their duties.
VELM_FUNCTION_NAME_ALIAS(section24, velm_s24_camera_init, velm_s24_camera_reset)
VELM_FUNCTION_NAME_ALIAS(section24, velm_s24_camera_result_step, velm_s24_camera_results_zoom)
// The leave's description names section 0's clearing of the voice manager's words so.
inline constexpr guest_func velm_voice_reset_words = velm_voice_forget_settings;

namespace game::section24 {

// The zoom's pitch step, a double of the section's data.
constexpr std::uint32_t kZoomPitchStep = 0x801CA100;
// The zoom's stores of its moved values, which the native minigame recorder keeps within their
// limits between ticks (its table of store bounds names them by these addresses): the lowered
// pitch (at least 25), the lowered distance (at least 400) and the raised target height (at most
// 60).
constexpr std::uint32_t kZoomPitchStore = 0x801C4038;
constexpr std::uint32_t kZoomDistanceStore = 0x801C4070;
constexpr std::uint32_t kZoomHeightStore = 0x801C40A4;

}  // namespace game::section24
