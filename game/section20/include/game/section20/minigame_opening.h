#pragma once
// How every minigame's ENTRY opens its scene: its retrace count a tick, a first scene heap set up,
// the scene managers, the pad repeat and the input words reset, the whole screen covered in white
// and fading in at the minigames' step, its UPDATE and DRAW processes installed, and the scene heap
// set up again over the free memory from behind the section's globals to the framebuffers. What
// each entry does after that is its own.

#include "game/section00/addresses.h"
#include "game/section00/game_heap.h"
#include "game/section00/process_slots.h"
#include "game/section00/rom_items.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <cstdint>

namespace game::section20 {

inline constexpr std::uint32_t kMinigameScreenWidth = 320;
inline constexpr std::uint32_t kMinigameScreenHeight = 240;
inline constexpr std::uint32_t kMinigameFadeWhite = 255;
inline constexpr std::uint32_t kMinigameFadeStep = 16;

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

}  // namespace game::section20
