// The test overlay's shared scene set-up and leave step, the debug menu's leave, and the turning
// backdrop of the menu.
#include "debug_menu_steps.h"
#include "game/section00/addresses.h"
#include "game/section00/game_heap.h"
#include "game/section00/game_modes.h"
#include "game/section00/object_matrix.h"
#include "game/section00/process_slots.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/rom_items.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/sound_interface.h"
#include "game/section49/debug_menu.h"
#include "runtime/guest_call.h"

namespace s0 = game::section00;

namespace test_overlay_scene {

constexpr std::uint32_t kRetracesPerTick = 2;
constexpr std::uint32_t kSceneHeapTop = game::section00::kSceneMemoryTopForModes;
constexpr std::uint32_t kSceneHeapSize = 0x30000;
constexpr std::uint32_t kFadeStep = 16;
// The resident display list the backdrop shows, a display-list part (kind 1).
constexpr std::uint32_t kBackdropDisplayList = game::section00::kFixedModelDisplayList;
constexpr std::uint8_t kDisplayListPart = 1;
constexpr float kBackdropTurn = -2.0f;

s0::velm_object_record backdrop(std::uint8_t* rdram, guest_context* ctx) {
    return s0::velm_object_record{GuestMemory{rdram}, s0::objects::record(GuestArgs{rdram, ctx}.u32(0))};
}

}  // namespace test_overlay_scene

namespace game::section49 {

void test_overlay_scene_begin(std::uint8_t* rdram, guest_context* ctx, std::uint32_t update, std::uint32_t draw) {
    using namespace test_overlay_scene;
    const GuestMemory mem{rdram};
    mem.set_u32(s0::kRetracesPerStep, kRetracesPerTick);
    mem.set_u32(s0::kSceneMemoryTop, kSceneHeapTop);
    mem.set_u32(s0::kHeapSize, kSceneHeapSize);
    GuestCall{rdram, ctx}.call(velm_scene_heap_init);
    GuestCall{rdram, ctx}.call(velm_scene_reset_managers);
    GuestCall{rdram, ctx}.call(velm_pad_repeat_reset);
    GuestCall{rdram, ctx}.arg(0u).arg(0u).arg(320u).arg(240u).call(velm_fade_set_rect);
    GuestCall{rdram, ctx}.arg(0u).arg(0u).arg(0u).arg(kFadeStep).call(velm_fade_set_colour);
    GuestCall{rdram, ctx}.call(velm_fade_set_covered);
    GuestCall{rdram, ctx}.call(velm_fade_in_start);
    GuestCall{rdram, ctx}.arg(update).arg(draw).arg(0u).call(velm_process_install);
    GuestCall{rdram, ctx}.arg(kSceneBumpStart).call(velm_scene_bump_set);
    GuestCall{rdram, ctx}.call(velm_scene_bump_align16);
    const std::uint32_t bump = GuestCall{rdram, ctx}.call(velm_scene_bump_get).v0();
    mem.set_u32(s0::kSceneMemoryTop, bump);
    mem.set_u32(s0::kHeapSize, mem.u32(s0::kFramebufferA) - bump);
    GuestCall{rdram, ctx}.call(velm_scene_heap_init);
}

bool test_overlay_leave_step(std::uint8_t* rdram, guest_context* ctx, std::uint32_t counter) {
    const GuestMemory mem{rdram};
    const std::int32_t left = mem.s32(counter);
    if (left == 1) {
        GuestCall{rdram, ctx}.arg(kModeDispatcher).arg(0u).arg(1u).call(velm_process_install);
    } else if (left > 1) {
        mem.set_s32(counter, left - 1);
    }
    return left == 0;
}

void menu_start_mode(std::uint8_t* rdram, guest_context* ctx, std::uint32_t mode, std::uint32_t argument) {
    GuestCall{rdram, ctx}.arg(mode).arg(argument).call(velm_game_mode_set);
    velm_debug_menu_leave(rdram, ctx);
}

void velm_debug_menu_leave(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory{rdram}.set_s32(kMenuLeaveCounter, 1);
    GuestCall{rdram, ctx}.arg(0u).call(velm_sound_stop_music);
}

void velm_debug_backdrop_create(std::uint8_t* rdram, guest_context* ctx) {
    using namespace test_overlay_scene;
    const s0::velm_object_record record = backdrop(rdram, ctx);
    record.part_kind(0) = kDisplayListPart;
    record.part_handle(0) = kBackdropDisplayList;
    record.state = s0::velm_object_record::kActive;
}

void velm_debug_backdrop_spin(std::uint8_t* rdram, guest_context* ctx) {
    using namespace test_overlay_scene;
    const s0::velm_object_record record = backdrop(rdram, ctx);
    if (record.state != 0) {
        record.rotation_z =
            GuestCall{rdram, ctx}.f12(record.rotation_z).f14(kBackdropTurn).call(velm_angle_add_wrap360).f0();
    }
}

void velm_debug_backdrop_draw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace test_overlay_scene;
    const s0::velm_object_record record = backdrop(rdram, ctx);
    if (record.state == 0) {
        return;
    }
    GuestCall{rdram, ctx}.arg(record.address()).call(velm_object_build_matrix);
    GuestCall{rdram, ctx}.arg(record.address()).arg(0u).call(velm_object_load_matrix);
    GuestCall{rdram, ctx}.arg(record.address()).arg(0u).call(velm_dl_call_attachment);
}

}  // namespace game::section49
