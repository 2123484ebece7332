// The minigames' fog and scene objects. A placement entry is held by at most one object record of
// the scene range; its flag byte says so and the record's mark names the entry.
#include "game/section20/minigame_scene.h"

#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/display_list.h"
#include "game/section00/draw_state.h"
#include "game/section00/float_matrix_ops.h"
#include "game/section00/frame_build.h"
#include "game/section00/game_heap.h"
#include "game/section00/game_modes.h"
#include "game/section00/matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/render_state.h"
#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "game/section03/addresses.h"
#include "game/section03/room_scenery.h"
#include "game/section20/minigame_sprites.h"
#include "recording_steps.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/native_hooks/models.h"

#include <bit>

namespace s0 = game::section00;
namespace s3 = game::section03;
using game::section00::velm_object_record;
using namespace game::section20;

namespace minigame_scene {

constexpr std::uint32_t kFogRed = 0x801C32E8;
constexpr std::uint32_t kFogGreen = 0x801C32DC;
constexpr std::uint32_t kFogBlue = 0x801C3308;
constexpr std::uint32_t kFogAlpha = 0x801C33E0;
constexpr std::uint32_t kFogNear = 0x801C333C;
constexpr std::uint32_t kFogFar = 0x801C33F0;

constexpr std::uint32_t kSceneFlags = 0x800881C8;  // address of the flag array
constexpr std::uint32_t kSceneCount = 0x800FECA0;  // its length in bytes
// The debug-print stub's text when no record is free (section data).
constexpr std::uint32_t kNoFreeRecordText = 0x801C26A0;

constexpr std::uint32_t kModelTable = 51;
constexpr float kRangeSquared = 256000000.0f;  // 16000 squared

// A placement entry (40 bytes), ended by an entry whose item is -1.
struct velm_minigame_scene_entry : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 40;
    GuestField<std::int32_t> item{this, 0x00};
    GuestField<float> x{this, 0x04};
    GuestField<float> y{this, 0x08};
    GuestField<float> z{this, 0x0C};
    GuestField<float> angle_x{this, 0x10};
    GuestField<float> angle_y{this, 0x14};
    GuestField<float> angle_z{this, 0x18};
};
constexpr std::int32_t kListEnd = -1;

// A model item's header, at the offset its data's word +0x0C gives.
constexpr std::uint32_t kHeaderOffsetWord = 0x0C;
constexpr std::uint32_t kHeaderClassWord = 0x04;
constexpr std::uint32_t kHeaderFacingWord = 0x0C;
constexpr std::uint32_t kFirstPassClass = 24;
constexpr std::uint32_t kSecondPassClass = 25;
constexpr std::uint32_t kTurnsToCamera = 33;

constexpr std::uint32_t kMatrixBytes = 64;

std::uint32_t in_range(std::uint8_t* rdram, guest_context* ctx, float x, float y, float z) {
    const std::uint32_t inside =
        GuestCall{rdram, ctx}.f12(x).f14(y).arg_float_bits(z).call(velm_minigame_scene_in_range).v0();
    recorded_call(rdram, ctx, fn::velm_minigame_scene_in_range, kResultKept);
    return inside;
}

// A float the streaming copies into a record, handed to the recorder first.
void set_recorded(std::uint8_t* rdram, guest_context* ctx, const StoreSite& site, const velm_object_record& record,
                  const GuestField<float>& field, float value) {
    recorded_store(rdram, ctx, site, record.address(), std::bit_cast<std::uint32_t>(value));
    field = value;
}

void drop_record(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record) {
    const GuestMemory mem{rdram};
    const std::uint32_t flag = mem.u32(kSceneFlags) + static_cast<std::uint32_t>(record.state - 1);
    recorded_store(rdram, ctx, store_site::kStreamDropFlag, flag, 0);
    mem.set_u8(flag, 0);
    recorded_store(rdram, ctx, store_site::kStreamDropState, record.address(), 0);
    record.state = 0;
    GuestCall{rdram, ctx}.arg(static_cast<std::int32_t>(record.asset)).call(velm_asset_add_ref);
    recorded_call(rdram, ctx, s0::fn::velm_asset_add_ref, kResultDropped);
    GuestCall{rdram, ctx}.arg(record.address()).arg(0xFFFFu).call(velm_object_release_resources);
    recorded_call(rdram, ctx, s0::fn::velm_object_release_resources, kResultDropped);
}

void load_entry(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record,
                const velm_minigame_scene_entry& entry, std::uint32_t index) {
    const GuestMemory mem{rdram};
    const std::uint32_t flag = mem.u32(kSceneFlags) + index;
    recorded_store(rdram, ctx, store_site::kStreamLoadFlag, flag, 1);
    mem.set_u8(flag, 1);
    recorded_store(rdram, ctx, store_site::kStreamLoadState, record.address(), index + 1);
    record.state = static_cast<std::int32_t>(index + 1);
    const std::uint32_t asset = GuestCall{rdram, ctx}
                                    .arg(kModelTable)
                                    .arg(static_cast<std::uint32_t>(entry.item))
                                    .call(velm_load_rom_item)
                                    .v0();
    recorded_call(rdram, ctx, s0::fn::velm_load_rom_item, kResultDropped);
    recorded_store(rdram, ctx, store_site::kStreamLoadAsset, record.address(), asset);
    record.asset = static_cast<std::int16_t>(asset);
    GuestCall{rdram, ctx}.arg(record.address()).arg(0u).arg(asset).call(velm_object_part_set_resource);
    recorded_call(rdram, ctx, s0::fn::velm_object_part_set_resource, kResultDropped);
    set_recorded(rdram, ctx, store_site::kStreamLoadX, record, record.x, entry.x);
    set_recorded(rdram, ctx, store_site::kStreamLoadY, record, record.y, entry.y);
    set_recorded(rdram, ctx, store_site::kStreamLoadZ, record, record.z, entry.z);
    set_recorded(rdram, ctx, store_site::kStreamLoadRotationX, record, record.rotation_x, entry.angle_x);
    set_recorded(rdram, ctx, store_site::kStreamLoadRotationY, record, record.rotation_y, entry.angle_y);
    set_recorded(rdram, ctx, store_site::kStreamLoadRotationZ, record, record.rotation_z, entry.angle_z);
    set_recorded(rdram, ctx, store_site::kStreamLoadScaleX, record, record.scale_x, 1.0f);
    set_recorded(rdram, ctx, store_site::kStreamLoadScaleY, record, record.scale_y, 1.0f);
    set_recorded(rdram, ctx, store_site::kStreamLoadScaleZ, record, record.scale_z, 1.0f);
    GuestCall{rdram, ctx}.arg(record.address()).arg(2u).arg(0u).arg(1u).call(velm_object_set_rotation_axis_order);
    recorded_call(rdram, ctx, s0::fn::velm_object_set_rotation_axis_order, kResultDropped);
}

// The first free record of the range, or 0.
std::uint32_t free_record(GuestMemory mem) {
    const auto end = mem.s32(s3::kSceneryEnd);
    for (std::int32_t slot = mem.s32(s3::kSceneryFirst); slot < end; ++slot) {
        const velm_object_record record{mem, s0::objects::record(static_cast<std::uint32_t>(slot))};
        if (record.state == 0) {
            return record.address();
        }
    }
    return 0;
}

void turn_to_camera(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record) {
    const GuestMemory mem{rdram};
    const GuestStackFrame frame(ctx, 8);
    GuestCall{rdram, ctx}
        .f12(mem.f32(s3::kCameraEyeX) - record.view_x)
        .f14(mem.f32(s3::kCameraEyeY) - record.view_y)
        .arg_float_bits(mem.f32(s3::kCameraEyeZ) - record.view_z)
        .arg(frame.local(0))
        .arg(record.rotation_y.address())
        .call(velm_vector_to_angles);
}

void load_model_matrix(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record) {
    const GuestMemory mem{rdram};
    const GuestStackFrame frame(ctx, kMatrixBytes);
    const std::uint32_t matrix = frame.local(0);
    GuestCall{rdram, ctx}.arg(matrix).call(velm_mtxf_identity);
    GuestCall{rdram, ctx}
        .arg(matrix)
        .arg_float_bits(record.view_x)
        .arg_float_bits(record.view_y)
        .arg_float_bits(record.view_z)
        .call(velm_mtxf_translate_in_place);
    // A NaN angle counts as not 0.0 and is turned by.
    if (!(record.rotation_y == 0.0f)) {
        GuestCall{rdram, ctx}.arg(matrix).arg_float_bits(record.rotation_y).call(velm_mtxf_rotate_y_in_place);
    }
    if (!(record.rotation_x == 0.0f)) {
        GuestCall{rdram, ctx}.arg(matrix).arg_float_bits(record.rotation_x).call(velm_mtxf_rotate_x_in_place);
    }
    const std::uint32_t work_area = mem.u32(s0::kCurrentWorkArea);
    GuestCall{rdram, ctx}.arg(matrix).arg(work_area + s0::kViewFloatOffset).arg(matrix).call(velm_mtxf_multiply_affine);
    const std::uint32_t slot = mem.u32(s0::kMatrixSlotCounter);
    const std::uint32_t in_bank = work_area + s0::kMatrixSlotsOffset + s0::kMatrixSlotBytes * slot;
    GuestCall{rdram, ctx}
        .arg(matrix)
        .arg(velm_native_distance_matrix_address(rdram, slot, in_bank))
        .call(velm_mtxf_to_fixed);
    s0::dl_append(mem, s0::gbi::kLoadModelView, velm_native_distance_matrix_address(rdram, slot, in_bank));
    mem.set_u32(s0::kMatrixSlotCounter, slot + 1);
}

}  // namespace minigame_scene

void velm_minigame_fog_set(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minigame_scene;
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    mem.set_u8(kFogRed, static_cast<std::uint8_t>(args.u32(0)));
    mem.set_u8(kFogGreen, static_cast<std::uint8_t>(args.u32(1)));
    mem.set_u8(kFogBlue, static_cast<std::uint8_t>(args.u32(2)));
    mem.set_u8(kFogAlpha, static_cast<std::uint8_t>(args.u32(3)));
    mem.set_u16(kFogNear, static_cast<std::uint16_t>(args.u32(4)));
    mem.set_u16(kFogFar, static_cast<std::uint16_t>(args.u32(5)));
}

void velm_minigame_apply_fog(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minigame_scene;
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}
        .arg(mem.u8(kFogRed))
        .arg(mem.u8(kFogGreen))
        .arg(mem.u8(kFogBlue))
        .arg(mem.u8(kFogAlpha))
        .arg(mem.u16(kFogNear))
        .arg(mem.u16(kFogFar))
        .call(velm_dl_set_fog);
    GuestCall{rdram, ctx}.arg(1u).call(velm_set_draw_param2);
}

// The flag array comes from the game heap and is cleared through its address: without a block the
// scene cannot be kept, and the game ends with a message instead of writing at address 0.
void velm_minigame_scene_setup(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minigame_scene;
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t count = args.u32(0);
    const std::uint32_t table = args.u32(3);
    const std::uint32_t item = args.u32(4);
    mem.set_u32(s3::kSceneryFirst, args.u32(1));
    mem.set_u32(s3::kSceneryEnd, args.u32(2));
    mem.set_u32(kSceneCount, count);
    const std::uint32_t flags = s0::game_heap_alloc_or_exit(rdram, ctx, count, "the minigame scene's flags");
    mem.set_u32(kSceneFlags, flags);
    for (std::uint32_t n = 0; n < count; ++n) {
        mem.set_u8(flags + n, 0);
    }
    const std::uint32_t asset = GuestCall{rdram, ctx}.arg(table).arg(item).call(velm_load_rom_item).v0();
    const std::uint32_t list = asset_data(mem, asset);
    mem.set_f32(s3::kViewPointX, 0.0f);
    mem.set_f32(s3::kViewPointY, 0.0f);
    mem.set_f32(s3::kViewPointZ, 0.0f);
    mem.set_u32(s3::kSceneryModelData, list);
    guest_return(ctx, list);
}

void velm_minigame_scene_free(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minigame_scene;
    const GuestMemory mem{rdram};
    s0::game_heap_free(rdram, ctx, mem.u32(kSceneFlags));
    s0::game_heap_free(rdram, ctx, mem.u32(s3::kSceneryModelData));
}

void velm_minigame_scene_in_range(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const float dx = args.f12() - mem.f32(s3::kViewPointX);
    const float dy = args.f14() - mem.f32(s3::kViewPointY);
    const float dz = args.float_bits(2) - mem.f32(s3::kViewPointZ);
    const float distance = (dx * dx + dy * dy) + dz * dz;
    guest_return(ctx, distance < minigame_scene::kRangeSquared ? 1 : 0);
}

// The drop pass runs first, so a record freed this tick can take an entry that came into range.
// The list is cartridge data a mod may patch: its walk ends at the flag array's length too.
void velm_minigame_stream_scene_objects(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minigame_scene;
    const GuestMemory mem{rdram};
    const std::int32_t end = mem.s32(s3::kSceneryEnd);
    for (std::int32_t slot = mem.s32(s3::kSceneryFirst); slot < end; ++slot) {
        const velm_object_record record{mem, s0::objects::record(static_cast<std::uint32_t>(slot))};
        if (record.state != 0 && in_range(rdram, ctx, record.x, record.y, record.z) == 0) {
            drop_record(rdram, ctx, record);
        }
    }
    const std::uint32_t list = mem.u32(s3::kSceneryModelData);
    const std::uint32_t count = mem.u32(kSceneCount);
    for (std::uint32_t index = 0; index < count; ++index) {
        const velm_minigame_scene_entry entry{mem, list + velm_minigame_scene_entry::kSize * index};
        if (entry.item == kListEnd) {
            break;
        }
        if (mem.u8(mem.u32(kSceneFlags) + index) == 1 || in_range(rdram, ctx, entry.x, entry.y, entry.z) == 0) {
            continue;
        }
        const std::uint32_t record = free_record(mem);
        if (record == 0) {
            GuestCall{rdram, ctx}.arg(kNoFreeRecordText).call(velm_debug_print);
            recorded_call(rdram, ctx, s0::fn::velm_debug_print, kResultDropped);
            continue;
        }
        load_entry(rdram, ctx, velm_object_record{mem, record}, entry, index);
    }
}

void velm_minigame_draw_objects(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minigame_scene;
    const GuestMemory mem{rdram};
    const std::uint32_t mode = GuestArgs{rdram, ctx}.u32(0) == 0 ? 1 : 2;
    GuestCall{rdram, ctx}.arg(mode).call(velm_set_draw_mode);
    GuestCall{rdram, ctx}.call(velm_minigame_apply_fog);
    const std::int32_t end = mem.s32(s3::kSceneryEnd);
    for (std::int32_t slot = mem.s32(s3::kSceneryFirst); slot < end; ++slot) {
        const velm_object_record record{mem, s0::objects::record(static_cast<std::uint32_t>(slot))};
        if (record.state == 0) {
            continue;
        }
        const std::uint32_t model = record.part_handle(0);
        const std::uint32_t header = model + mem.u32(model + kHeaderOffsetWord);
        const std::uint32_t model_class = mem.u32(header + kHeaderClassWord);
        const std::uint32_t draw_mode = mem.u32(s0::kDrawMode);
        if (!(draw_mode == 1 && model_class == kFirstPassClass) &&
            !(draw_mode == 2 && model_class == kSecondPassClass)) {
            continue;
        }
        record.view_x = record.x - mem.f32(s3::kViewPointX);
        record.view_y = record.y - mem.f32(s3::kViewPointY);
        record.view_z = record.z - mem.f32(s3::kViewPointZ);
        if (mem.u32(header + kHeaderFacingWord) == kTurnsToCamera) {
            turn_to_camera(rdram, ctx, record);
        }
        load_model_matrix(rdram, ctx, record);
        GuestCall{rdram, ctx}.arg(0u).arg(0u).arg(0u).arg(0u).call(velm_set_draw_colour);
        GuestCall{rdram, ctx}.arg(record.address()).arg(0u).call(velm_object_part_set_material);
    }
}
