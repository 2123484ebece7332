// The frame of the in-world screens. While one is open the room is unloaded and play's object code
// does not run, so the screens keep their 3D objects in the records after play's 600 and draw with
// two fixed cameras; what the room and play need back on closing (the room itself and the seven
// camera words the orbit computation starts from) is restored by the close.
#include "game/section03/screen_frame.h"

#include "game/section00/camera.h"
#include "game/section00/display_list.h"
#include "game/section00/draw_state.h"
#include "game/section00/object_matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/world_module.h"
#include "screen_steps.h"
#include "world_steps.h"

#include <cstdint>

using namespace game::section03;
namespace frame = game::section03::velm_screen_frame;
namespace gbi = game::section00::gbi;
using game::section00::velm_camera;
using game::section00::velm_game_state;

namespace screen_frame {

constexpr std::uint32_t kCameraCount = game::section00::kSceneRecordCount;
constexpr std::uint32_t kCameraSize = game::section00::kSceneRecordSize;
// The camera words the screens save and restore: the target, the two angles, the word cleared with
// the yaw and the distance. The eye and the up vector follow from them by the orbit computation.
constexpr std::uint32_t kSavedCameraWords[] = {0x00, 0x04, 0x08, 0x18, 0x1C, 0x20, 0x30};

// The screen model's variants: model and animation resources, scale and state word.
struct ScreenModelVariant {
    std::int32_t model;
    std::int32_t animation;
    float scale;
    std::int32_t state;
};
constexpr ScreenModelVariant kScreenModelVariants[] = {{2629, 2630, 2.0f, 1}, {2631, 2632, 1.45f, 2}};
constexpr float kScreenModelDepth = -1000.0f;
constexpr float kScreenModelAnimationStep = 3.0f;
constexpr std::int32_t kFoggedScreenModelState = 1;
constexpr std::uint32_t kScreenFogNear = 996;
constexpr std::uint32_t kScreenFogFar = 1000;

constexpr float kScreenCameraDistance = 500.0f;
constexpr float kScreenModelCameraDistance = 450.0f;

// The panel: green (0, 176, 0) at alpha 128 over (26, 35) to (291, 202).
constexpr std::uint32_t kPanelGeometryCleared = 0x3F0604;
constexpr std::uint32_t kPanelGeometrySet = 0x00200404;
constexpr std::uint32_t kPanelColour = 0x00B00080;

// The screen-B object builder's data: three lists of base resource ids (kinds 1, 2, 3), each ended
// by -1, one after another; an s16 offset per variant; the sprite animation of part slot 4.
constexpr std::uint32_t kObjectResourceLists = 0x801FA130;
constexpr std::uint32_t kObjectResourceOffsets = 0x801FA1A4;
constexpr std::uint32_t kObjectSpriteScript = 0x801FA1F0;
constexpr std::int32_t kObjectListSlots[] = {3, 50, 50};
constexpr std::uint32_t kObjectSpritePart = 4;
// Each list fills at most the slots its kind has, and the lists end where the offsets begin.
constexpr std::int16_t kEndOfList = -1;

velm_object_record screen_model(const GuestMemory& mem) {
    return velm_object_record{mem, object_record_address(frame::kScreenModelRecord)};
}

void set_screen_camera(const GuestMemory& mem, std::uint32_t address, float distance) {
    const velm_camera camera{mem, address};
    camera.target_x = 0.0f;
    camera.target_y = 0.0f;
    camera.target_z = 0.0f;
    camera.pitch = 0.0f;
    camera.yaw = 0.0f;
    camera.cleared_with_yaw = 0.0f;
    camera.distance = distance;
}

}  // namespace screen_frame

void velm_world_cameras_save(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    for (std::uint32_t c = 0; c < screen_frame::kCameraCount; ++c) {
        for (const std::uint32_t word : screen_frame::kSavedCameraWords) {
            const std::uint32_t offset = screen_frame::kCameraSize * c + word;
            mem.set_u32(frame::kCameraSaveArea + offset, mem.u32(game::section00::kSceneRecords + offset));
        }
    }
}

void velm_world_cameras_restore(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    for (std::uint32_t c = 0; c < screen_frame::kCameraCount; ++c) {
        for (const std::uint32_t word : screen_frame::kSavedCameraWords) {
            const std::uint32_t offset = screen_frame::kCameraSize * c + word;
            mem.set_u32(game::section00::kSceneRecords + offset, mem.u32(frame::kCameraSaveArea + offset));
        }
    }
}

// A screen number other than 0-2 still unloads the room and saves the cameras, as the game does;
// the world then stays in play.
void velm_world_open_screen(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const std::uint32_t which = args.u32(0);
    const std::uint32_t argument = args.u32(1);
    velm_native_resource_barrier(rdram, ctx);
    GuestCall{rdram, ctx}.call(velm_world_release_room);
    GuestCall{rdram, ctx}.call(velm_world_cameras_save);
    GuestCall{rdram, ctx}.arg(frame::kBlankFrames).call(velm_world_blank_frames_set);
    mem.set_s8(frame::kSubState, frame::kOpening);
    mem.set_u8(frame::kArgument, static_cast<std::uint8_t>(argument));
    if (which <= 2) {
        GuestCall{rdram, ctx}.arg(which + 1).call(velm_world_mode_set);
    }
}

void velm_world_close_screen(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t fade_in = GuestArgs{rdram, ctx}.u32(0);
    GuestCall{rdram, ctx}.call(velm_world_load_room);
    GuestCall{rdram, ctx}.call(velm_world_cameras_restore);
    if (fade_in != 0) {
        game::section03::screen_steps::fade_in_from_black(rdram, ctx);
    }
}

void velm_party_find_next(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const auto start = static_cast<std::int32_t>(args.u32(0));
    const auto step = static_cast<std::int32_t>(args.u32(1));
    const std::uint32_t mode = args.u32(2);
    const velm_game_state state{mem};
    std::int32_t index = start;
    for (std::int32_t tries = 0; tries < frame::kPartySize; ++tries) {
        index += step;
        if (index > frame::kPartySize - 1) {
            index = 0;
        } else if (index < 0) {
            index = frame::kPartySize - 1;
        }
        if (state.joined(index) == 0) {
            continue;
        }
        const bool fallen = state.health(index) == 0;
        const bool qualifies = mode == frame::kAnyMember || (mode == frame::kFallenMember ? fallen : !fallen);
        if (qualifies) {
            guest_return(ctx, static_cast<std::uint32_t>(index));
            return;
        }
    }
    guest_return(ctx, static_cast<std::uint32_t>(start));
}

void velm_screen_model_create(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t variant = GuestArgs{rdram, ctx}.u32(0);
    const velm_object_record model = screen_frame::screen_model(mem);
    const std::uint32_t record = model.address();
    GuestCall{rdram, ctx}.arg(record).arg(1).arg(1).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}.arg(record).arg(2).arg(1).call(velm_s0_8002E5D0);
    // The game would build a model from the empty slot of an unknown variant, out of no data at
    // all; such a screen model keeps its slots empty and gets no model.
    if (variant >= std::size(screen_frame::kScreenModelVariants)) {
        return;
    }
    const screen_frame::ScreenModelVariant& v = screen_frame::kScreenModelVariants[variant];
    GuestCall{rdram, ctx}.arg(record).arg(1).arg(0).arg(0).arg(v.model).call(velm_s0_8002E214);
    GuestCall{rdram, ctx}.arg(record).arg(2).arg(0).arg(0).arg(v.animation).call(velm_s0_8002E214);
    model.scale_x = v.scale;
    model.scale_y = v.scale;
    model.scale_z = v.scale;
    model.state = v.state;
    GuestCall{rdram, ctx}.arg(record).arg(0).arg(0).call(velm_object_part_create_model);
    GuestCall{rdram, ctx}.arg(record).arg(0).arg(0).call(velm_object_part_set_animation);
    model.view_z = screen_frame::kScreenModelDepth;
}

void velm_screen_model_release(std::uint8_t* rdram, guest_context* ctx) {
    release(rdram, ctx, screen_frame::screen_model(GuestMemory{rdram}));
}

void velm_screen_model_animate(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_record model = screen_frame::screen_model(GuestMemory{rdram});
    if (model.state != 0) {
        GuestCall{rdram, ctx}
            .arg(model.address())
            .arg(0)
            .arg_float_bits(screen_frame::kScreenModelAnimationStep)
            .call(velm_object_part_advance_anim);
    }
}

void velm_screen_model_draw(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_record model = screen_frame::screen_model(GuestMemory{rdram});
    if (model.state == 0) {
        return;
    }
    if (model.state == screen_frame::kFoggedScreenModelState) {
        GuestCall{rdram, ctx}
            .arg(0)
            .arg(0)
            .arg(0)
            .arg(screen_frame::kScreenFogNear)
            .arg(screen_frame::kScreenFogFar)
            .call(velm_world_fog_set_colour);
    } else {
        GuestCall{rdram, ctx}.call(velm_world_fog_clear);
    }
    GuestCall{rdram, ctx}.arg(3).call(velm_set_draw_mode);
    GuestCall{rdram, ctx}.arg(model.address()).call(velm_object_build_matrix);
    GuestCall{rdram, ctx}.arg(model.address()).arg(1).call(velm_object_load_matrix);
    GuestCall{rdram, ctx}.arg(model.address()).arg(0).call(velm_object_part_compute_node_matrices);
    GuestCall{rdram, ctx}.arg(model.address()).arg(0).call(velm_object_part_draw);
}

void velm_screen_panel_fill(std::uint8_t* rdram, guest_context*) {
    namespace s0 = game::section00;
    const GuestMemory mem{rdram};
    s0::dl_append(mem, gbi::kPipeSync, 0);
    s0::dl_append(mem, gbi::kOtherModeCycleType, gbi::kCycleOne);
    s0::dl_append(mem, gbi::geometry_mode_clearing(screen_frame::kPanelGeometryCleared), 0);
    s0::dl_append(mem, gbi::geometry_mode_clearing(0), screen_frame::kPanelGeometrySet);
    s0::dl_append(mem, gbi::kSetCombine, gbi::kCombinePrimitive);
    s0::dl_append(mem, gbi::kOtherModeRender, gbi::kRenderTranslucentSurface);
    s0::dl_append(mem, gbi::kSetPrimColor, screen_frame::kPanelColour);
    s0::dl_append(mem, gbi::kFillRect | gbi::rectangle_corner(291, 202), gbi::rectangle_corner(26, 35));
}

void velm_screen_object_setup(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const velm_object_record object{mem, args.u32(0)};
    const std::uint32_t variant = args.u32(1);
    object.state = 1;
    for (std::uint32_t k = 0; k < std::size(screen_frame::kObjectListSlots); ++k) {
        GuestCall{rdram, ctx}
            .arg(object.address())
            .arg(k + 1)
            .arg(screen_frame::kObjectListSlots[k])
            .call(velm_s0_8002E5D0);
    }
    const std::int16_t offset = mem.s16(screen_frame::kObjectResourceOffsets + 2 * variant);
    std::uint32_t entry = screen_frame::kObjectResourceLists;
    for (std::uint32_t k = 0; k < std::size(screen_frame::kObjectListSlots); ++k) {
        std::int32_t slot = 0;
        for (; entry < screen_frame::kObjectResourceOffsets && mem.s16(entry) != screen_frame::kEndOfList &&
               slot < screen_frame::kObjectListSlots[k];
             entry += 2) {
            GuestCall{rdram, ctx}
                .arg(object.address())
                .arg(k + 1)
                .arg(slot++)
                .arg(0)
                .arg(static_cast<std::int32_t>(mem.s16(entry)) + offset)
                .call(velm_s0_8002E214);
        }
        // Past the end marker, also when the list ran over its slots.
        while (entry < screen_frame::kObjectResourceOffsets && mem.s16(entry) != screen_frame::kEndOfList) {
            entry += 2;
        }
        entry += 2;
    }
    GuestCall{rdram, ctx}.arg(object.address()).arg(0).arg(0).call(velm_object_part_create_model);
    GuestCall{rdram, ctx}
        .arg(object.address())
        .arg(screen_frame::kObjectSpritePart)
        .arg(screen_frame::kObjectSpriteScript)
        .call(velm_object_part_start_sprite_anim);
    GuestCall{rdram, ctx}.arg(object.address()).arg(2).arg(0).arg(1).call(velm_object_set_rotation_axis_order);
}

void velm_screen_object_release(std::uint8_t* rdram, guest_context* ctx) {
    release(rdram, ctx, routine_record(rdram, ctx));
}

void velm_screen_cameras_set(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    screen_frame::set_screen_camera(mem, frame::kScreenCamera, screen_frame::kScreenCameraDistance);
    screen_frame::set_screen_camera(mem, frame::kScreenModelCamera, screen_frame::kScreenModelCameraDistance);
}
