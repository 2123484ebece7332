// The quad-animation viewer: its set-up, which builds the animation, its update (leave, turning
// objects, the animation's step, camera) and its draw.
#include "game/section49/quad_viewer.h"

#include "debug_menu_steps.h"
#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/cel_anim.h"
#include "game/section00/controller_tables.h"
#include "game/section00/display_list.h"
#include "game/section00/frame_begin.h"
#include "game/section00/object_matrix.h"
#include "game/section00/process_slots.h"
#include "game/section00/random_angles.h"
#include "game/section00/render_state.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section00/strings.h"
#include "game/section00/text_output.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/windows_and_text.h"

using namespace game::section49;
namespace s0 = game::section00;

namespace quad_viewer {

constexpr std::uint32_t kMenuMode = 90;
constexpr std::uint32_t kTitleFormat = 0x801B7C1C;
constexpr float kCameraTurn = 2.0f;
constexpr float kCameraZoom = 50.0f;
constexpr float kNearestDistance = 50.0f;
constexpr float kSideCameraTurn = 8.0f;
constexpr float kFarCameraStep = 10.0f;
constexpr float kFarCameraLimit = 2000.0f;
// The fixed render-state blocks the draw starts with.
constexpr std::uint32_t kRenderBlocks[2] = {8, 3};
// The mesh's render mode (its colour is texel 0's, in both cycles).
constexpr std::uint32_t kMeshRenderMode = 0x00553078;
// Each of the animation's three assets starts with a 16-byte header.
constexpr std::uint32_t kAssetHeaderBytes = 16;
// The animation is built with no flags (it loops) and with its quads' vertices.
constexpr std::uint32_t kAnimationFlags = 0;
constexpr std::uint32_t kBuildVertices = 1;

s0::velm_object_record object(GuestMemory mem, std::uint32_t n) {
    return s0::velm_object_record{mem, s0::objects::record(n)};
}

float wrap_add(std::uint8_t* rdram, guest_context* ctx, float angle, float step) {
    return GuestCall{rdram, ctx}.f12(angle).f14(step).call(velm_angle_add_wrap360).f0();
}

// The records the viewer turns and draws; nothing in the viewer makes them live.
template <typename Body>
void each_live_spinner(GuestMemory mem, Body body) {
    for (std::uint32_t n = 0; n < 3; ++n) {
        const s0::velm_object_record record = object(mem, n);
        if (record.state != 0) {
            body(record);
        }
    }
}

void velm_quad_viewer_spin_objects(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    each_live_spinner(mem, [&](const s0::velm_object_record& record) {
        record.rotation_y = wrap_add(rdram, ctx, record.rotation_y, 2.0f);
        record.rotation_x = wrap_add(rdram, ctx, record.rotation_x, 3.0f);
    });
    const float stick_x = mem.f32(s0::kCurrentPadStickX);
    if (stick_x > kStickDeadZone || stick_x < -kStickDeadZone) {
        const s0::velm_object_record first = object(mem, 0);
        first.view_x = first.view_x + stick_x / 10.0f;
    }
}

// The data of the asset whose index the overlay word holds, or 0 when the index names no
// loaded asset: the words are never set by the overlay, so they may hold anything.
std::uint32_t asset_data(GuestMemory mem, std::uint32_t index_word) {
    const std::uint32_t index = mem.u32(index_word);
    if (index >= s0::kAssetRecordCount) {
        return 0;
    }
    const std::uint32_t data = s0::asset_records(mem)[index].data;
    return guest_range_in_rdram(data, kAssetHeaderBytes) ? data : 0;
}

// The animation is made only of loaded assets; without them the control record stays 0 and the
// step and the mesh draw leave it alone, as they do when the heap has no room for it.
std::uint32_t control_record(GuestMemory mem) {
    return object(mem, kQuadRecord).state != 0 ? mem.u32(kQuadControlRecord) : 0;
}

void velm_quad_viewer_step(std::uint8_t* rdram, guest_context* ctx) {
    if (const std::uint32_t control = control_record(GuestMemory{rdram}); control != 0) {
        GuestCall{rdram, ctx}.arg(control).call(velm_quad_anim_step);
    }
}

void velm_quad_viewer_draw_mesh(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t control = control_record(mem);
    if (control == 0) {
        return;
    }
    GuestCall{rdram, ctx}.call(velm_dl_set_3d_render_state);
    s0::dl_append(mem, s0::gbi::kOtherModeRender, kMeshRenderMode);
    s0::dl_append(mem, s0::gbi::kSetCombine, s0::gbi::kCombineTexel0);
    const std::uint32_t record = object(mem, kQuadRecord).address();
    GuestCall{rdram, ctx}.arg(record).call(velm_object_build_matrix);
    GuestCall{rdram, ctx}.arg(record).arg(0u).call(velm_object_load_matrix);
    GuestCall{rdram, ctx}.arg(s0::kDisplayListPointer).arg(control).arg(0u).arg(0u).call(velm_quad_anim_draw);
}

}  // namespace quad_viewer

namespace game::section49 {

void velm_quad_viewer_draw_objects(std::uint8_t* rdram, guest_context* ctx) {
    quad_viewer::each_live_spinner(GuestMemory{rdram}, [&](const s0::velm_object_record& record) {
        GuestCall{rdram, ctx}.arg(record.address()).call(velm_object_build_matrix);
        GuestCall{rdram, ctx}.arg(record.address()).arg(0u).call(velm_object_load_matrix);
        GuestCall{rdram, ctx}.arg(record.address()).arg(0u).call(velm_dl_call_attachment);
    });
}

void velm_quad_viewer_draw_title(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(255u).arg(255u).arg(255u).call(velm_text_set_colour);
    GuestCall{rdram, ctx}.arg(s0::kTextBuffer).arg(quad_viewer::kTitleFormat).call(velm_sprintf);
    GuestCall{rdram, ctx}.arg(32u).arg(16u).call(velm_text_draw_buffer);
}

void velm_quad_viewer_init(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const s0::velm_object_record record = quad_viewer::object(mem, kQuadRecord);
    record.state = s0::velm_object_record::kActive;
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        record.position(axis) = 0.0f;
    }
    const std::uint32_t script = quad_viewer::asset_data(mem, kQuadAssetA);
    const std::uint32_t texture = quad_viewer::asset_data(mem, kQuadAssetB);
    const std::uint32_t palette = quad_viewer::asset_data(mem, kQuadAssetC);
    std::uint32_t control = 0;
    if (script != 0 && texture != 0 && palette != 0) {
        control = GuestCall{rdram, ctx}
                      .arg(script)
                      .arg(texture)
                      .arg(palette)
                      .arg(quad_viewer::kAnimationFlags)
                      .arg(quad_viewer::kBuildVertices)
                      .call(velm_quad_anim_create)
                      .v0();
    }
    mem.set_u32(kQuadControlRecord, control);
}

}  // namespace game::section49

void velm_quad_viewer_camera_control(std::uint8_t* rdram, guest_context* ctx) {
    using namespace quad_viewer;
    const GuestMemory mem{rdram};
    velm_native_ui_mark_screen(rdram, kQuadViewerScreenBit);
    const std::uint16_t held = mem.u16(s0::kPadHeld);
    const s0::velm_camera main{mem, camera(0)};
    if ((held & osemu::kContButtonCLeft) != 0) {
        main.yaw = wrap_add(rdram, ctx, main.yaw, kCameraTurn);
    }
    if ((held & osemu::kContButtonCRight) != 0) {
        main.yaw = wrap_add(rdram, ctx, main.yaw, -kCameraTurn);
    }
    if ((held & osemu::kContButtonCUp) != 0) {
        main.pitch = wrap_add(rdram, ctx, main.pitch, kCameraTurn);
    }
    if ((held & osemu::kContButtonCDown) != 0) {
        main.pitch = wrap_add(rdram, ctx, main.pitch, -kCameraTurn);
    }
    if ((held & osemu::kContButtonDown) != 0) {
        main.distance = main.distance + kCameraZoom;
    } else if ((held & osemu::kContButtonUp) != 0) {
        const float nearer = main.distance - kCameraZoom;
        main.distance = nearer < kNearestDistance ? kNearestDistance : nearer;
    }
    const s0::velm_camera left{mem, camera(1)};
    left.yaw = wrap_add(rdram, ctx, left.yaw, kSideCameraTurn);
    const s0::velm_camera right{mem, camera(2)};
    right.yaw = wrap_add(rdram, ctx, right.yaw, -kSideCameraTurn);
    const s0::velm_camera far{mem, camera(3)};
    far.distance = far.distance > kFarCameraLimit ? kNearestDistance : far.distance + kFarCameraStep;
    for (std::uint32_t n = 0; n < 4; ++n) {
        GuestCall{rdram, ctx}.arg(camera(n)).call(velm_camera_orbit_position);
    }
}

void velm_quad_viewer_update(std::uint8_t* rdram, guest_context* ctx) {
    using namespace quad_viewer;
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.arg(0u).call(velm_pad_select_current);
    const std::int32_t left = mem.s32(kQuadLeaveCounter);
    if (left == 1) {
        GuestCall{rdram, ctx}.arg(kMenuMode).arg(1u).call(velm_game_mode_set);
        GuestCall{rdram, ctx}.arg(kModeDispatcher).arg(0u).arg(1u).call(velm_process_install);
    } else if (left > 1) {
        mem.set_s32(kQuadLeaveCounter, left - 1);
    } else if ((mem.u16(s0::kCurrentPadNewlyPressed) & osemu::kContButtonA) != 0) {
        mem.set_s32(kQuadLeaveCounter, 1);
    }
    velm_quad_viewer_spin_objects(rdram, ctx);
    velm_quad_viewer_step(rdram, ctx);
    GuestCall{rdram, ctx}.call(velm_quad_viewer_camera_control);
}

void velm_quad_viewer_draw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace quad_viewer;
    GuestCall{rdram, ctx}.call(velm_frame_clear_depth);
    GuestCall{rdram, ctx}.arg(1u).arg(80u).arg(80u).arg(80u).call(velm_frame_set_color_image);
    for (const std::uint32_t block : kRenderBlocks) {
        GuestCall{rdram, ctx}.arg(block).call(velm_s0_remaining_8002F958);
    }
    GuestCall{rdram, ctx}
        .arg(0u)
        .arg_float_bits(45.0f)
        .arg_float_bits(1.3333334f)
        .arg_float_bits(10.0f)
        .arg_float_bits(20000.0f)
        .arg_float_bits(1.0f)
        .call(velm_camera_set_perspective);
    GuestCall{rdram, ctx}.arg(camera(0)).arg(1u).call(velm_camera_load_view);
    GuestCall{rdram, ctx}.arg(0u).call(velm_camera_load_projection);
    velm_quad_viewer_draw_objects(rdram, ctx);
    velm_quad_viewer_draw_mesh(rdram, ctx);
    velm_quad_viewer_draw_title(rdram, ctx);
    GuestCall{rdram, ctx}.arg(32u).arg(208u).arg(3u).call(velm_debug_perf_meter_draw);
}

void velm_quad_viewer_entry(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_scene_reset_managers);
    GuestCall{rdram, ctx}.arg(0u).arg(0u).arg(320u).arg(240u).call(velm_fade_set_rect);
    GuestCall{rdram, ctx}.call(velm_fade_set_clear);
    GuestCall{rdram, ctx}
        .arg(fn::velm_quad_viewer_update)
        .arg(fn::velm_quad_viewer_draw)
        .arg(0u)
        .call(velm_process_install);
    mem.set_s32(kQuadLeaveCounter, 0);
    velm_quad_viewer_init(rdram, ctx);
}
