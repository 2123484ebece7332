// The battle's entry, set-up list and draw process. None of them report to the minigame recorder:
// the recorder replays only what the update computes.
#include "game/section28/frame.h"

#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/frame_begin.h"
#include "game/section00/game_heap.h"
#include "game/section00/game_modes.h"
#include "game/section00/process_slots.h"
#include "game/section00/rom_items.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sound_interface.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_opening.h"
#include "game/section20/minigame_panel.h"
#include "game/section20/minigame_pause.h"
#include "game/section20/minigame_scene.h"
#include "game/section28/addresses.h"
#include "game/section28/drawing.h"
#include "game/section28/scene_setup.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/screen_layers.h"

namespace s0 = game::section00;
namespace s20 = game::section20;
using namespace game::section28;

namespace section28_frame {

constexpr std::uint32_t kRetracesPerTick = 3;
// The first heap lies behind the kernel's own scene memory until the overlay's end is known.
constexpr std::uint32_t kFirstHeapBase = game::section00::kSceneMemoryTopForModes;
constexpr std::uint32_t kFirstHeapSize = 0x30000;
constexpr std::uint32_t kBattleMusic = 9;

constexpr std::uint32_t kClearColour = 80;
constexpr float kFieldOfView = 45.0f;
constexpr std::uint32_t kAspectBits = 0x3FAAAAAB;  // 4:3
constexpr float kNear = 50.0f;
constexpr float kFar = 5000.0f;
constexpr std::uint32_t kProjectionLayer = 6;
constexpr std::uint32_t kViewPlain = 1;

}  // namespace section28_frame

void velm_s28_setup_list(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    mem.set_u32(kLeaveCountdown, 0);
    for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
        GuestCall{rdram, ctx}.arg(p).arg(mem.u32(kCharacterChoices + 4 * p)).call(velm_s28_player_setup);
        GuestCall{rdram, ctx}.arg(p).call(velm_s28_mini_801C7444);
        GuestCall{rdram, ctx}.arg(p).arg(player_state_address(p)).call(velm_s28_mini_801C4F88);
        GuestCall{rdram, ctx}.arg(p).call(velm_s28_life_icons_setup);
    }
    GuestCall{rdram, ctx}.call(velm_s28_arena_setup);
    GuestCall{rdram, ctx}.arg(0u).call(velm_s28_camera_setup);
    GuestCall{rdram, ctx}.call_at(s20::fn::velm_minigame_message_setup);
    GuestCall{rdram, ctx}.call_at(s20::fn::velm_minigame_timer_setup);
    mem.set_s32(kPhase, kPhaseIntro);
    mem.set_s16(kDrawFlag, 0);
    mem.set_s16(kPhaseTimer, kIntroTicks);
}

void velm_s28_setup_stub(std::uint8_t* rdram, guest_context* ctx) { GuestCall{rdram, ctx}.call(velm_s28_setup_list); }

void velm_s28_draw_process(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_frame;
    GuestCall{rdram, ctx}.call(velm_frame_clear_depth);
    GuestCall{rdram, ctx}
        .arg(1u)
        .arg(kClearColour)
        .arg(kClearColour)
        .arg(kClearColour)
        .call(velm_frame_set_color_image);
    GuestCall{rdram, ctx}
        .arg(0u)
        .arg_float_bits(kFieldOfView)
        .arg(kAspectBits)
        .arg_float_bits(kNear)
        .arg_float_bits(kFar)
        .arg_float_bits(1.0f)
        .call(velm_camera_set_perspective);
    velm_native_widescreen_layer_begin(rdram, ctx, kProjectionLayer);
    GuestCall{rdram, ctx}.arg(0u).call(velm_camera_load_projection);
    velm_native_widescreen_layer_end(rdram, ctx, kProjectionLayer);
    GuestCall{rdram, ctx}.arg(kCamera).arg(kViewPlain).call(velm_camera_load_view);
    for (std::uint32_t pass = 0; pass < 2; ++pass) {
        GuestCall{rdram, ctx}.arg(pass).call_at(fn::velm_s28_draw_arena);
        GuestCall{rdram, ctx}.arg(pass).call_at(fn::velm_s28_draw_flying_objects);
        for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
            GuestCall{rdram, ctx}.arg(p).arg(pass).call_at(fn::velm_s28_draw_actor);
            GuestCall{rdram, ctx}.arg(p).arg(pass).call_at(fn::velm_s28_draw_actor_shadow);
        }
    }
    GuestCall{rdram, ctx}.call_at(fn::velm_s28_draw_portraits);
    for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
        GuestCall{rdram, ctx}.arg(p).call_at(fn::velm_s28_draw_life_icons);
    }
    GuestCall{rdram, ctx}.call_at(s20::fn::velm_s20_mini_801BB574);
    GuestCall{rdram, ctx}.call_at(s20::fn::velm_minigame_timer_draw);
    GuestCall{rdram, ctx}.call_at(s20::fn::velm_minigame_draw_pause_menu);
}

void velm_s28_entry(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_frame;
    game::section20::open_minigame_scene(rdram, ctx,
                                         {.retraces_per_tick = kRetracesPerTick,
                                          .heap_top = kFirstHeapBase,
                                          .heap_size = kFirstHeapSize,
                                          .update = fn::velm_s28_mini_801C7EF4,
                                          .draw = fn::velm_s28_draw_process,
                                          .globals_end = kVariablesEnd});
    game::section20::minigame_white_fog(rdram, ctx);
    // The game picks one of the stub's two copies by the mode's argument; both run the one list.
    GuestCall{rdram, ctx}.call(velm_game_mode_get_arg);
    GuestCall{rdram, ctx}.call(velm_s28_setup_stub);
    GuestCall{rdram, ctx}.arg(kBattleMusic).call(velm_sound_play_music);
    GuestCall{rdram, ctx}.call_at(s20::fn::velm_minigame_session_start);
}
