// The four-view races' opening, course scene and view draws, at the addresses of the section's
// layout.
#include "game/section21/four_view_race.h"

#include "game/section00/camera.h"
#include "game/section00/collision.h"
#include "game/section00/display_list.h"
#include "game/section00/draw_state.h"
#include "game/section00/frame_begin.h"
#include "game/section00/game_modes.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sound_interface.h"
#include "game/section02/ending_scene.h"
#include "game/section03/addresses.h"
#include "game/section20/minigame_opening.h"
#include "game/section20/minigame_pause.h"
#include "game/section20/minigame_scene.h"
#include "game/section21/object_drawing.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks.h"

namespace s0 = game::section00;
namespace s20 = game::section20;

namespace game::four_view_race {

namespace four_view_steps {

constexpr std::int32_t kTicksPerField = 3;
constexpr std::uint32_t kFirstHeapStart = s0::kSceneMemoryTopForModes;
constexpr std::uint32_t kFirstHeapSize = 0x30000;

constexpr std::uint32_t kCourseTable = 50;
constexpr std::uint32_t kSceneFlags = 100;
constexpr std::uint32_t kSceneFirstSlot = 100;
constexpr std::uint32_t kSceneEndSlot = 500;

constexpr std::uint32_t kCallList = 0xDE000000;
constexpr std::uint32_t kAspectBits = 0x3FAAAAAB;  // 4 / 3 rounded up
constexpr float kNear = 20.0f;
constexpr float kFar = 20000.0f;
constexpr std::uint32_t kViewMode = 1;
constexpr std::uint32_t kFirstPass = 0;
constexpr std::uint32_t kSecondPass = 1;

}  // namespace four_view_steps

void open_race(std::uint8_t* rdram, guest_context* ctx, const RaceOpening& opening) {
    using namespace four_view_steps;
    s20::open_minigame_scene(rdram, ctx,
                             {.retraces_per_tick = kTicksPerField,
                              .heap_top = kFirstHeapStart,
                              .heap_size = kFirstHeapSize,
                              .update = opening.update,
                              .draw = opening.draw,
                              .globals_end = opening.variables_end});
    s20::minigame_setup_by_argument(rdram, ctx, opening.setup_from_stage, opening.setup_other);
}

void build_course(std::uint8_t* rdram, guest_context* ctx, std::uint32_t scene_item, std::uint32_t mesh_item) {
    using namespace four_view_steps;
    GuestCall{rdram, ctx}
        .arg(kSceneFlags)
        .arg(kSceneFirstSlot)
        .arg(kSceneEndSlot)
        .arg(kCourseTable)
        .arg(scene_item)
        .call(velm_minigame_scene_setup);
    GuestCall{rdram, ctx}.arg(kCourseTable).arg(mesh_item).call(velm_collision_set_mesh);
}

void start_session(std::uint8_t* rdram, guest_context* ctx, std::uint32_t music) {
    GuestCall{rdram, ctx}.arg(music).call(velm_sound_play_music);
    GuestCall{rdram, ctx}.call(velm_minigame_session_start);
}

void draw_views(std::uint8_t* rdram, guest_context* ctx, const ViewsLayout& layout) {
    using namespace four_view_steps;
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_frame_clear_depth);
    GuestCall{rdram, ctx}.arg(1u).arg(0u).arg(0u).arg(0u).call(velm_frame_set_color_image);
    GuestCall{rdram, ctx}
        .arg(0u)
        .arg_float_bits(layout.field_of_view)
        .arg(kAspectBits)
        .arg_float_bits(kNear)
        .arg_float_bits(velm_native_scale_draw_distance(kFar))
        .arg_float_bits(1.0f)
        .call(velm_camera_set_perspective);
    GuestCall{rdram, ctx}.arg(0u).call(velm_camera_load_projection);
    for (std::uint32_t v = 0; v < kRaceViews; ++v) {
        s0::dl_append(mem, kCallList, layout.view_lists[v]);
        GuestCall{rdram, ctx}
            .arg(s0::kSceneRecords + s0::kSceneRecordSize * v)
            .arg(kViewMode)
            .call(velm_camera_load_view);
        mem.set_f32(game::section03::kViewPointX, mem.f32(layout.view_x + 4 * v));
        mem.set_f32(game::section03::kViewPointY, mem.f32(layout.view_y + 4 * v));
        mem.set_f32(game::section03::kViewPointZ, mem.f32(layout.view_z + 4 * v));
        GuestCall{rdram, ctx}.arg(0u).call(velm_set_draw_mode);
        GuestCall{rdram, ctx}.arg(0u).call(velm_set_draw_param);
        GuestCall{rdram, ctx}.call(velm_menu_draw_showcase_object);
        GuestCall{rdram, ctx}.arg(1u).call(velm_set_draw_param);
        // The second pass tests the place the first pass left for this view.
        GuestCall{rdram, ctx}.arg(kFirstPass).call(velm_minigame_draw_objects);
        for (std::uint32_t n = 1; n <= kRaceViews; ++n) {
            GuestCall{rdram, ctx}.arg(n).call(velm_minigame_draw_object_mode1);
            if (layout.first_pass != nullptr) {
                layout.first_pass(rdram, ctx, n);
            }
        }
        GuestCall{rdram, ctx}.arg(kSecondPass).call(velm_minigame_draw_objects);
        for (std::uint32_t n = 1; n <= kRaceViews; ++n) {
            GuestCall{rdram, ctx}.arg(n).call(velm_minigame_draw_object_mode2);
            if (layout.second_pass != nullptr) {
                layout.second_pass(rdram, ctx, n);
            }
        }
        if (layout.after_passes != nullptr) {
            layout.after_passes(rdram, ctx);
        }
    }
    s0::dl_append(mem, kCallList, layout.full_screen_list);
}

}  // namespace game::four_view_race
