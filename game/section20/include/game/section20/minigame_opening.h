#pragma once
// How every minigame's ENTRY opens its scene: its retrace count a tick, a first scene heap set up,
// the scene managers, the pad repeat and the input words reset, the whole screen covered in white
// and fading in at the minigames' step, its UPDATE and DRAW processes installed, and the scene heap
// set up again over the free memory from behind the section's globals to the framebuffers; and the
// steps most entries take after it, each in its own order: the set-up that stands twice in the
// section, chosen by the mode's argument, and the white fog.

#include "game/section00/addresses.h"
#include "game/section00/game_heap.h"
#include "game/section00/game_modes.h"
#include "game/section00/process_slots.h"
#include "game/section00/rom_items.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section20/minigame_scene.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <cstdint>

namespace game::section20 {

inline constexpr std::uint32_t kMinigameScreenWidth = 320;
inline constexpr std::uint32_t kMinigameScreenHeight = 240;
inline constexpr std::uint32_t kMinigameFadeWhite = 255;
inline constexpr std::uint32_t kMinigameFadeStep = 16;
inline constexpr std::uint32_t kMinigameFogNear = 995;
inline constexpr std::uint32_t kMinigameFogFar = 1000;
inline constexpr std::uint32_t kMinigameArgumentForFirstSetup = 1;

struct MinigameOpening {
    std::uint32_t retraces_per_tick;
    std::uint32_t heap_top;
    std::uint32_t heap_size;
    std::uint32_t update;       // the UPDATE process's guest address
    std::uint32_t draw;         // the DRAW process's
    std::uint32_t globals_end;  // where the section's globals end and the second heap may begin
};

// The fade's rectangle the whole screen and its colour white at the minigames' step.
inline void minigame_white_fade(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(0u).arg(0u).arg(kMinigameScreenWidth).arg(kMinigameScreenHeight).call(velm_fade_set_rect);
    GuestCall{rdram, ctx}
        .arg(kMinigameFadeWhite)
        .arg(kMinigameFadeWhite)
        .arg(kMinigameFadeWhite)
        .arg(kMinigameFadeStep)
        .call(velm_fade_set_colour);
}

inline void open_minigame_scene(std::uint8_t* rdram, guest_context* ctx, const MinigameOpening& opening) {
    namespace s0 = game::section00;
    const GuestMemory mem{rdram};
    mem.set_u32(s0::kRetracesPerStep, opening.retraces_per_tick);
    mem.set_u32(s0::kSceneMemoryTop, opening.heap_top);
    mem.set_u32(s0::kHeapSize, opening.heap_size);
    GuestCall{rdram, ctx}.call(velm_scene_heap_init);
    GuestCall{rdram, ctx}.call(velm_scene_reset_managers);
    GuestCall{rdram, ctx}.call(velm_pad_repeat_reset);
    GuestCall{rdram, ctx}.call(velm_scene_clear_input_words);
    minigame_white_fade(rdram, ctx);
    GuestCall{rdram, ctx}.call(velm_fade_set_covered);
    GuestCall{rdram, ctx}.call(velm_fade_in_start);
    GuestCall{rdram, ctx}.arg(opening.update).arg(opening.draw).arg(0u).call(velm_process_install);
    GuestCall{rdram, ctx}.arg(opening.globals_end).call(velm_scene_bump_set);
    GuestCall{rdram, ctx}.call(velm_scene_bump_align16);
    const std::uint32_t start = GuestCall{rdram, ctx}.call(velm_scene_bump_get).v0();
    mem.set_u32(s0::kSceneMemoryTop, start);
    mem.set_u32(s0::kHeapSize, mem.u32(s0::kFramebufferA) - start);
    GuestCall{rdram, ctx}.call(velm_scene_heap_init);
}

// Two copies of the set-up stand in the section: a mode argument of 1 calls the first, any other
// the second.
inline void minigame_setup_by_argument(std::uint8_t* rdram, guest_context* ctx, std::uint32_t first,
                                       std::uint32_t second) {
    const bool first_copy = GuestCall{rdram, ctx}.call(velm_game_mode_get_arg).v0() == kMinigameArgumentForFirstSetup;
    GuestCall{rdram, ctx}.call_at(first_copy ? first : second);
}

// White fog from 995 to 1000. The framework's fog routine lies where other overlays load too.
inline void minigame_white_fog(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::uint32_t kWhite = kMinigameFadeWhite;
    GuestCall{rdram, ctx}
        .arg(kWhite)
        .arg(kWhite)
        .arg(kWhite)
        .arg(kWhite)
        .arg(kMinigameFogNear)
        .arg(kMinigameFogFar)
        .call_at(fn::velm_minigame_fog_set);
}

}  // namespace game::section20
