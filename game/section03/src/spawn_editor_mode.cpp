// The spawn-point editor's mode: its entry, per-frame update and draw, the room set-up with the
// view point at the origin, the editor camera and the status lines.
#include "game/section03/spawn_editor_mode.h"

#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/controller_tables.h"
#include "game/section00/functions.h"
#include "game/section00/game_modes.h"
#include "game/section00/progress_record.h"
#include "game/section00/scene_reset.h"
#include "game/section00/text_output.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "game/section03/stage_setup.h"
#include "game/section03/world_globals.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/native_hooks/windows_and_text.h"
#include "runtime/native_hooks/world_module.h"

using namespace game::section03;
namespace s0 = game::section00;

namespace spawn_editor_mode {

constexpr std::uint32_t kRetracesPerTick = 3;
constexpr std::uint32_t kSceneHeapTop = game::section00::kSceneMemoryTopForModes;
constexpr std::uint32_t kSceneHeapSize = 0x30000;
constexpr std::uint32_t kSceneBumpStart = 0x802456D0;
constexpr std::uint32_t kFadeStep = 16;
constexpr std::uint32_t kRoomTable = 50;
constexpr float kCameraTurn = 4.0f;
constexpr float kCameraZoom = 20.0f;
constexpr float kNearestDistance = 20.0f;
constexpr float kFarPlane = 20000.0f;

// The status lines' formats (section data).
constexpr std::uint32_t kPlaceTitle = 0x80217060;
constexpr std::uint32_t kBrowseTitle = 0x8021706C;
constexpr std::uint32_t kOverlayNoneFormat = 0x80217078;
constexpr std::uint32_t kOverlaySlotAFormat = 0x80217084;
constexpr std::uint32_t kOverlaySlotBFormat = 0x80217090;
constexpr std::uint32_t kOverlaySlotCFormat = 0x8021709C;
constexpr std::uint32_t kKindFormat = 0x802170A8;
constexpr std::uint32_t kPositionFormat = 0x802170B4;
constexpr std::uint32_t kSelectionFormat = 0x802170C8;

s0::velm_camera editor_camera(GuestMemory mem) { return s0::velm_camera{mem, spawn_editor::kCamera}; }

float turned(std::uint8_t* rdram, guest_context* ctx, float angle, float step) {
    return GuestCall{rdram, ctx}.f12(angle).f14(step).call(velm_angle_add_wrap360).f0();
}

// The stick turned into the camera's frame: rotated about y by 360 - yaw.
void camera_relative_stick(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const GuestStackFrame frame{ctx, 64 + 12};
    const std::uint32_t matrix = frame.local(0);
    const game::section00::velm_vec3 out{mem, frame.local(64)};
    GuestCall{rdram, ctx}
        .arg(matrix)
        .arg_float_bits(360.0f - editor_camera(mem).yaw)
        .arg_float_bits(0.0f)
        .arg_float_bits(1.0f)
        .arg_float_bits(0.0f)
        .call(velm_mtxf_rotate_axis);
    GuestCall{rdram, ctx}
        .arg(matrix)
        .arg_float_bits(mem.f32(s0::kCurrentPadStickX))
        .arg_float_bits(0.0f)
        .arg_float_bits(mem.f32(s0::kCurrentPadStickY))
        .arg(out.x.address())
        .arg(out.y.address())
        .arg(out.z.address())
        .call(velm_mtxf_transform_point);
    mem.set_f32(s0::kCurrentPadStickX, out.x);
    mem.set_f32(s0::kCurrentPadStickY, out.z);
}

void text(std::uint8_t* rdram, guest_context* ctx, std::uint32_t x, std::uint32_t y, std::uint32_t format,
          std::uint32_t first = 0, std::uint32_t second = 0, std::uint32_t third = 0, std::uint32_t fourth = 0) {
    GuestCall{rdram, ctx}
        .arg(s0::kTextBuffer)
        .arg(format)
        .arg(first)
        .arg(second)
        .arg(third)
        .arg(fourth)
        .call(velm_sprintf);
    GuestCall{rdram, ctx}.arg(x).arg(y).call(velm_text_draw_buffer);
}

std::uint32_t truncated(float v) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(guest_trunc_w(v))));
}

}  // namespace spawn_editor_mode

void velm_spawn_editor_load_room_contents(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_room_record room{mem, mem.u32(velm_world_globals::kCurrentRoom)};
    const std::int16_t model =
        s0::velm_game_state{mem}.alternate_look != 0 ? room.alternate_model_item : room.model_item;
    GuestCall{rdram, ctx}
        .arg(kFirstSceneryRecord)
        .arg(kEndSceneryRecord)
        .arg(room.draw_distance_squared)
        .arg(spawn_editor_mode::kRoomTable)
        .arg(static_cast<std::int32_t>(model))
        .arg(mem.u32(velm_world_globals::kAnimatedTextureList))
        .call(velm_world_load_scenery);
    GuestCall{rdram, ctx}.arg(room.asset_list).call(velm_world_load_asset_list);
    GuestCall{rdram, ctx}
        .arg(spawn_editor_mode::kRoomTable)
        .arg(static_cast<std::int32_t>(room.collision_item))
        .call(velm_collision_set_mesh);
    GuestCall{rdram, ctx}.f12(0.0f).f14(0.0f).arg_float_bits(0.0f).call(velm_view_point_set);
    // The editor always draws with the room's fog colours and range, fog on or not.
    mem.set_u8(velm_world_globals::kFogOn, 1);
    mem.set_u8(velm_world_globals::kFogRed, room.red);
    mem.set_u8(velm_world_globals::kFogGreen, room.green);
    mem.set_u8(velm_world_globals::kFogBlue, room.blue);
    mem.set_s16(velm_world_globals::kFogNear, room.fog_near);
    mem.set_s16(velm_world_globals::kFogFar, room.fog_far);
}

void velm_spawn_editor_load_room(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int32_t area = s0::velm_game_state{mem}.current_area_number;
    const std::uint32_t descriptor = mem.u32(kAreaTable + 4 * static_cast<std::uint32_t>(area));
    mem.set_u32(velm_world_globals::kCurrentArea, descriptor);
    const velm_area_record record{mem, descriptor};
    mem.set_u32(velm_world_globals::kCurrentRoom, record.first_room);
    mem.set_u32(velm_world_globals::kAnimatedTextureList,
                velm_room_record{mem, record.first_room}.animated_texture_list);
    GuestCall{rdram, ctx}.call(velm_spawn_editor_load_room_contents);
}

void velm_spawn_editor_selection_reset(std::uint8_t* rdram, guest_context*) {
    GuestMemory{rdram}.set_s16(spawn_editor::kSelection, 0);
}

void velm_spawn_editor_camera_control(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    velm_native_ui_mark_screen(rdram, spawn_editor::kEditorScreenBit);
    const s0::velm_camera camera{mem, GuestArgs{rdram, ctx}.u32(0)};
    const std::uint16_t held = mem.u16(s0::kCurrentPadHeld);
    if ((held & osemu::kContButtonCRight) != 0) {
        camera.yaw = spawn_editor_mode::turned(rdram, ctx, camera.yaw, spawn_editor_mode::kCameraTurn);
    }
    if ((held & osemu::kContButtonCLeft) != 0) {
        camera.yaw = spawn_editor_mode::turned(rdram, ctx, camera.yaw, -spawn_editor_mode::kCameraTurn);
    }
    if ((held & osemu::kContButtonCUp) != 0) {
        camera.pitch = spawn_editor_mode::turned(rdram, ctx, camera.pitch, spawn_editor_mode::kCameraTurn);
    }
    if ((held & osemu::kContButtonCDown) != 0) {
        camera.pitch = spawn_editor_mode::turned(rdram, ctx, camera.pitch, -spawn_editor_mode::kCameraTurn);
    }
    if ((held & osemu::kContButtonDown) != 0) {
        camera.distance = camera.distance + spawn_editor_mode::kCameraZoom;
    }
    if ((held & osemu::kContButtonUp) != 0) {
        const float nearer = camera.distance - spawn_editor_mode::kCameraZoom;
        camera.distance = nearer < spawn_editor_mode::kNearestDistance ? spawn_editor_mode::kNearestDistance : nearer;
    }
}

void velm_spawn_editor_camera_reset(std::uint8_t* rdram, guest_context*) {
    const s0::velm_camera camera = spawn_editor_mode::editor_camera(GuestMemory{rdram});
    camera.target_x = 0.0f;
    camera.target_y = 100.0f;
    camera.target_z = 0.0f;
    camera.pitch = 18.0f;
    camera.yaw = 0.0f;
    camera.cleared_with_yaw = 0.0f;
    camera.distance = 700.0f;
}

void velm_spawn_editor_camera_update(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(spawn_editor::kCamera).call(velm_spawn_editor_camera_control);
}

void velm_spawn_editor_sub_mode_reset(std::uint8_t* rdram, guest_context*) {
    GuestMemory{rdram}.set_s8(spawn_editor::kSubMode, spawn_editor::kPlaceMode);
}

void velm_spawn_editor_sub_mode_toggle(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    if ((mem.u16(s0::kCurrentPadNewlyPressed) & osemu::kContButtonR) != 0) {
        mem.set_s8(spawn_editor::kSubMode, mem.s8(spawn_editor::kSubMode) == spawn_editor::kPlaceMode
                                               ? spawn_editor::kBrowseMode
                                               : spawn_editor::kPlaceMode);
    }
}

void velm_spawn_editor_draw_status(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.arg(255u).arg(255u).arg(255u).call(velm_text_set_colour);
    const std::int8_t sub_mode = mem.s8(spawn_editor::kSubMode);
    if (sub_mode == spawn_editor::kPlaceMode || sub_mode == spawn_editor::kBrowseMode) {
        GuestCall{rdram, ctx}
            .arg(s0::kTextBuffer)
            .arg(sub_mode == spawn_editor::kPlaceMode ? spawn_editor_mode::kPlaceTitle
                                                      : spawn_editor_mode::kBrowseTitle)
            .call(velm_sprintf);
    }
    GuestCall{rdram, ctx}.arg(24u).arg(16u).call(velm_text_draw_buffer);
    const std::int16_t kind = mem.s16(spawn_editor::kCursorKind);
    const velm_object_kind descriptor{mem, object_kind_address(kind)};
    const std::int32_t code = descriptor.overlay;
    const auto slot = [](std::int32_t v) { return static_cast<std::uint32_t>(v); };
    if (code == 1) {
        spawn_editor_mode::text(rdram, ctx, 128, 16, spawn_editor_mode::kOverlayNoneFormat, slot(code));
    } else if (code < 19) {
        spawn_editor_mode::text(rdram, ctx, 128, 16, spawn_editor_mode::kOverlaySlotAFormat, slot(code - 2));
    } else if (code < 30) {
        spawn_editor_mode::text(rdram, ctx, 128, 16, spawn_editor_mode::kOverlaySlotBFormat, slot(code - 19));
    } else {
        spawn_editor_mode::text(rdram, ctx, 128, 16, spawn_editor_mode::kOverlaySlotCFormat, slot(code - 30));
    }
    const std::uint32_t name = descriptor.address() + velm_object_kind::kLabel;
    if (sub_mode == spawn_editor::kPlaceMode) {
        const velm_object_record cursor{mem, mem.u32(spawn_editor::kCursorRecord)};
        spawn_editor_mode::text(rdram, ctx, 24, 32, spawn_editor_mode::kKindFormat, slot(kind), name);
        spawn_editor_mode::text(rdram, ctx, 24, 48, spawn_editor_mode::kPositionFormat,
                                spawn_editor_mode::truncated(cursor.x), spawn_editor_mode::truncated(cursor.y),
                                spawn_editor_mode::truncated(cursor.z),
                                spawn_editor_mode::truncated(cursor.rotation_y));
    } else if (sub_mode == spawn_editor::kBrowseMode) {
        spawn_editor_mode::text(rdram, ctx, 24, 32, spawn_editor_mode::kSelectionFormat,
                                slot(mem.s16(spawn_editor::kSelection)), name);
    }
}

void velm_spawn_editor_update(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.arg(0u).call(velm_pad_select_current);
    GuestCall{rdram, ctx}.call(velm_pad_repeat_update_all);
    spawn_editor_mode::camera_relative_stick(rdram, ctx);
    GuestCall{rdram, ctx}.call(velm_spawn_editor_sub_mode_toggle);
    GuestCall{rdram, ctx}.call(velm_spawn_editor_spawn_by_distance);
    const std::int8_t sub_mode = mem.s8(spawn_editor::kSubMode);
    if (sub_mode == spawn_editor::kPlaceMode) {
        GuestCall{rdram, ctx}.call(velm_spawn_editor_place_mode);
    } else if (sub_mode == spawn_editor::kBrowseMode) {
        GuestCall{rdram, ctx}.call(velm_spawn_editor_browse_mode);
    }
    GuestCall{rdram, ctx}.call(velm_spawn_editor_animate_objects);
    GuestCall{rdram, ctx}.call(velm_spawn_editor_camera_update);
    GuestCall{rdram, ctx}.arg(spawn_editor::kCamera).call(velm_camera_orbit_position);
}

void velm_spawn_editor_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_frame_clear_depth);
    GuestCall{rdram, ctx}.arg(1u).arg(0u).arg(0u).arg(0u).call(velm_frame_set_color_image);
    GuestCall{rdram, ctx}.arg(255u).arg(255u).arg(255u).arg(120u).arg(42u).arg(0u).call(velm_set_view_light_params);
    for (const std::uint32_t light : {1u, 2u}) {
        GuestCall{rdram, ctx}.arg(120u).arg(42u).arg(0u).arg(light).call(velm_light_set_direction);
    }
    GuestCall{rdram, ctx}
        .arg(0u)
        .arg_float_bits(45.0f)
        .arg_float_bits(4.0f / 3.0f)
        .arg_float_bits(20.0f)
        .arg_float_bits(velm_native_scale_draw_distance(spawn_editor_mode::kFarPlane))
        .arg_float_bits(1.0f)
        .call(velm_camera_set_perspective);
    GuestCall{rdram, ctx}.arg(spawn_editor::kCamera).arg(1u).call(velm_camera_load_view);
    GuestCall{rdram, ctx}.arg(0u).call(velm_camera_load_projection);
    GuestCall{rdram, ctx}.arg(1u).call(velm_set_draw_param);
    const bool placing = mem.s8(spawn_editor::kSubMode) == spawn_editor::kPlaceMode;
    for (const std::uint32_t pass : {0u, 1u}) {
        if (pass == 1) {
            GuestCall{rdram, ctx}.arg(1u).call(velm_scenery_draw);
            GuestCall{rdram, ctx}.call(velm_spawn_editor_draw_shadows);
        } else {
            GuestCall{rdram, ctx}.arg(0u).call(velm_scenery_draw);
        }
        if (placing) {
            GuestCall{rdram, ctx}.arg(pass).call(velm_spawn_editor_draw_cursor);
        }
        GuestCall{rdram, ctx}.arg(pass).call(velm_spawn_editor_draw_objects);
    }
    GuestCall{rdram, ctx}.call(velm_spawn_editor_draw_status);
    GuestCall{rdram, ctx}.arg(32u).arg(208u).arg(3u).call(velm_debug_perf_meter_draw);
}

void velm_spawn_editor_entry(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    mem.set_u32(s0::kRetracesPerStep, spawn_editor_mode::kRetracesPerTick);
    mem.set_u32(s0::kSceneMemoryTop, spawn_editor_mode::kSceneHeapTop);
    mem.set_u32(s0::kHeapSize, spawn_editor_mode::kSceneHeapSize);
    GuestCall{rdram, ctx}.call(velm_scene_heap_init);
    GuestCall{rdram, ctx}.call(velm_scene_reset_managers);
    GuestCall{rdram, ctx}.call(velm_pad_repeat_reset);
    GuestCall{rdram, ctx}.call(velm_scene_clear_input_words);
    GuestCall{rdram, ctx}.arg(0u).arg(0u).arg(320u).arg(240u).call(velm_fade_set_rect);
    GuestCall{rdram, ctx}.arg(0u).arg(0u).arg(0u).arg(spawn_editor_mode::kFadeStep).call(velm_fade_set_colour);
    GuestCall{rdram, ctx}.call(velm_fade_set_clear);
    GuestCall{rdram, ctx}
        .arg(fn::velm_spawn_editor_update)
        .arg(fn::velm_spawn_editor_draw)
        .arg(0u)
        .call(velm_process_install);
    GuestCall{rdram, ctx}.arg(spawn_editor_mode::kSceneBumpStart).call(velm_scene_bump_set);
    GuestCall{rdram, ctx}.call(velm_scene_bump_align16);
    const std::uint32_t bump = GuestCall{rdram, ctx}.call(velm_scene_bump_get).v0();
    mem.set_u32(s0::kSceneMemoryTop, bump);
    mem.set_u32(s0::kHeapSize, mem.u32(s0::kFramebufferA) - bump);
    GuestCall{rdram, ctx}.call(velm_scene_heap_init);
    mem.set_s16(spawn_editor::kCursorKind, spawn_editor::kFirstCursorKind);
    GuestCall{rdram, ctx}.call(velm_spawn_editor_sub_mode_reset);
    GuestCall{rdram, ctx}.call(velm_spawn_editor_camera_reset);
    GuestCall{rdram, ctx}.call(velm_spawn_editor_load_room);
    GuestCall{rdram, ctx}.call(velm_objects_init_area);
    GuestCall{rdram, ctx}.call(velm_spawn_editor_create_cursor);
    GuestCall{rdram, ctx}.call(velm_spawn_editor_selection_reset);
    GuestCall{rdram, ctx}.call(velm_spawn_editor_create_shadow);
}
