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
#include <functional>

namespace s0 = game::section00;
namespace s3 = game::section03;
using game::section00::velm_object_record;
using namespace game::section20;

namespace minigame_scene {

// Alias: velm_minigame_fog_red.
constexpr std::uint32_t kFogRed = 0x801C32E8;
// Alias: velm_minigame_fog_green.
constexpr std::uint32_t kFogGreen = 0x801C32DC;
// Alias: velm_minigame_fog_blue.
constexpr std::uint32_t kFogBlue = 0x801C3308;
// Alias: velm_minigame_fog_alpha.
constexpr std::uint32_t kFogAlpha = 0x801C33E0;
// Alias: velm_minigame_fog_near.
constexpr std::uint32_t kFogNear = 0x801C333C;
// Alias: velm_minigame_fog_far.
constexpr std::uint32_t kFogFar = 0x801C33F0;

// Alias: velm_minigame_scene_flags.
constexpr std::uint32_t kSceneFlags = 0x800881C8;  // address of the flag array
// Alias: velm_minigame_scene_count.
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

// The fields of an object record and of a placement entry the streaming reads and writes.
using game::section00::velm_object_record;
constexpr auto kRecordRotationX = static_cast<std::int32_t>(velm_object_record::kRotation);
constexpr auto kRecordScaleX = static_cast<std::int32_t>(velm_object_record::kScale);
constexpr auto kRecordState = static_cast<std::int32_t>(velm_object_record::kState);
constexpr auto kRecordPositionX = static_cast<std::int32_t>(velm_object_record::kWorldPosition);
constexpr auto kRecordAsset = static_cast<std::int32_t>(velm_object_record::kAsset);
constexpr std::int32_t kEntryItem = 0x00;
constexpr std::int32_t kEntryX = 0x04;
constexpr std::int32_t kEntryAngleX = 0x10;
constexpr std::uint32_t kOne = 0x3F800000;  // 1.0f

// The blocks of the streaming's code.
constexpr std::uint32_t kDropLoop = 0x3C;
constexpr std::uint32_t kNextSlot = 0xB0;
constexpr std::uint32_t kLoadPass = 0xC0;
constexpr std::uint32_t kLoadLoop = 0xD8;
constexpr std::uint32_t kScan = 0x138;
constexpr std::uint32_t kNoFreeRecord = 0x16C;
constexpr std::uint32_t kFoundRecord = 0x180;
constexpr std::uint32_t kNextEntry = 0x21C;
constexpr std::uint32_t kStreamed = 0x22C;
constexpr std::int32_t kStreamFrame = 48;
constexpr unsigned kSaved[] = {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5};

// rd := the address of object record `slot`, from a slot times the record size, in
// the registers from `scratch` on.
Gpr object_record(RecordedRoutine& r, unsigned rd, const Gpr& slot, unsigned scratch) {
    const Gpr size = r.li(scratch, static_cast<std::int32_t>(s0::objects::kRecordSize));
    r.unreported([] {});                                                           // mult slot, size
    const Gpr offset = r.unreported_result(scratch + 1, slot.u32() * size.u32());  // mflo
    const Gpr table =
        r.let(scratch + 2, r.lui(scratch + 2, mips::high(s0::objects::kArray)) + mips::low(s0::objects::kArray));
    return r.let(rd, table + offset);
}

// v0 := whether the point (f12, f14, a2) is in range, with its call hook.
void in_range_call(RecordedRoutine& r, const std::function<void()>& delay) {
    r.call(fn::velm_minigame_scene_in_range, velm_minigame_scene_in_range, CallFlag::kept, delay);
}

// A record out of range gives its entry back and lets its model go (s0 the record).
void drop_record(RecordedRoutine& r, const Gpr& record) {
    const Gpr flags = r.lw(reg::t1, kSceneFlags);
    const Gpr flag = r.let(reg::t3, flags + r.lw(reg::t2, kRecordState, record));
    r.sb(r.gpr(reg::zero), -1, flag);
    r.sw(r.gpr(reg::zero), kRecordState, record);
    r.call(s0::fn::velm_asset_add_ref, velm_asset_add_ref, CallFlag::dropped,
           [&] { r.lh(reg::a0, kRecordAsset, record); });
    r.let(reg::a0, moved(record));
    r.call(s0::fn::velm_object_release_resources, velm_object_release_resources, CallFlag::dropped,
           [&] { r.unreported_result(reg::a1, 0xFFFF); });
    r.jump(kNextSlot);
}

// Entry s4 (number s3) comes into record s0: its model, place and turn, at full size.
void load_entry(RecordedRoutine& r, const Gpr& record, const Gpr& entry, const Gpr& index) {
    const Gpr zero = r.gpr(reg::zero);
    const Gpr flags = r.lw(reg::t6, kSceneFlags);
    const Gpr flag = r.let(reg::t7, flags + index);
    r.sb(r.li(reg::t8, 1), 0, flag);
    r.sw(r.let(reg::t9, index + 1), kRecordState, record);
    r.li(reg::a0, static_cast<std::int32_t>(kModelTable));
    r.call(s0::fn::velm_load_rom_item, velm_load_rom_item, CallFlag::dropped,
           [&] { r.lw(reg::a1, kEntryItem, entry); });
    const Gpr asset = r.gpr(reg::v0);
    r.sh(asset, kRecordAsset, record);
    r.let(reg::a0, moved(record));
    r.let(reg::a1, moved(zero));
    r.call(s0::fn::velm_object_part_set_resource, velm_object_part_set_resource, CallFlag::dropped,
           [&] { r.let(reg::a2, moved(asset)); });
    for (std::int32_t axis = 0; axis < 3; ++axis) {
        r.swc1(r.lwc1(4, kEntryX + 4 * axis, entry), kRecordPositionX + 4 * axis, record);
    }
    for (std::int32_t axis = 0; axis < 3; ++axis) {
        r.swc1(r.lwc1(4, kEntryAngleX + 4 * axis, entry), kRecordRotationX + 4 * axis, record);
    }
    const Single one = r.mtc1(r.lui(reg::at, kOne), 6);
    for (std::int32_t axis = 0; axis < 3; ++axis) {
        r.swc1(one, kRecordScaleX + 4 * axis, record);
    }
    r.let(reg::a0, moved(record));
    r.li(reg::a1, 2);
    r.let(reg::a2, moved(zero));
    r.call(s0::fn::velm_object_set_rotation_axis_order, velm_object_set_rotation_axis_order, CallFlag::dropped,
           [&] { r.li(reg::a3, 1); });
    r.jump(kNextEntry);
}

// s0 := the first free record of the scenery range; false when none is.
bool find_free_record(RecordedRoutine& r) {
    Gpr slot = r.lw(reg::t0, s3::kSceneryFirst);
    const Gpr end = r.lw(reg::t1, s3::kSceneryEnd);
    r.unreported_result(reg::at, slot.s32() < end.s32() ? 1 : 0);
    if (r.branch(slot.s32() >= end.s32(), kNoFreeRecord)) {
        return false;
    }
    while (true) {
        r.at(kScan);
        const Gpr record = object_record(r, reg::s0, slot, reg::t2);
        const Gpr state = r.lw(reg::t5, kRecordState, record);
        if (r.branch(state.u32() == 0, kFoundRecord)) {
            return true;
        }
        slot = slot + 1;
        const Gpr more = r.unreported_result(reg::at, slot.s32() < end.s32() ? 1 : 0);
        if (!r.branch(more.u32() != 0, kScan)) {
            return false;
        }
    }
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

// v0: whether (f12, f14, a2 as a float) lies within 16000 of the view point.
void velm_minigame_scene_in_range(std::uint8_t* rdram, guest_context* ctx) {
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_minigame_scene_in_range);
    constexpr std::uint32_t kDone = 0x5C;
    const Single x = r.single(12);
    const Single y = r.single(14);
    const Single view_x = r.lwc1(4, s3::kViewPointX);
    const Single view_y = r.lwc1(6, s3::kViewPointY);
    const Single z = r.mtc1(r.gpr(reg::a2), 8);
    const Single view_z = r.lwc1(10, s3::kViewPointZ);
    Single distance = r.let(0, x - view_x);
    Single dy = r.let(2, y - view_y);
    Single dz = r.let(16, z - view_z);
    distance = distance * distance;
    dy = dy * dy;
    dz = dz * dz;
    distance = distance + dy;
    distance = distance + dz;
    const Single range = r.mtc1(
        r.li(reg::at, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(minigame_scene::kRangeSquared))), 18);
    r.unreported([] {});  // c.lt.s distance, range
    Gpr inside = r.li(reg::v0, 1);
    if (!r.branch(distance.value() < range.value(), kDone)) {
        inside = moved(r.gpr(reg::zero));
    }
    r.at(kDone);
    r.ret();
}

// The drop pass runs first, so a record freed this tick can take an entry that came into range.
// The list is cartridge data a mod may patch: its walk ends at the flag array's length too.
void velm_minigame_stream_scene_objects(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minigame_scene;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_minigame_stream_scene_objects);
    r.frame(kStreamFrame);
    r.save(reg::ra, 44);
    for (std::int32_t i = 0; i < 6; ++i) {
        r.save(kSaved[i], 16 + 4 * i);
    }
    Gpr slot = r.lw(reg::s1, mips::low(s3::kSceneryFirst), r.lui(reg::t6, mips::high(s3::kSceneryFirst)));
    const Gpr end = r.lw(reg::s2, mips::low(s3::kSceneryEnd), r.lui(reg::t7, mips::high(s3::kSceneryEnd)));
    r.unreported_result(reg::at, slot.s32() < end.s32() ? 1 : 0);
    if (!r.branch(slot.s32() >= end.s32(), kLoadPass)) {
        do {
            r.at(kDropLoop);
            const Gpr record = object_record(r, reg::s0, slot, reg::t2);
            const Gpr state = r.lw(reg::t0, kRecordState, record);
            if (!r.branch(state.u32() == 0, kNextSlot)) {
                r.lwc1(12, kRecordPositionX, record);
                r.lwc1(14, kRecordPositionX + 4, record);
                r.lw(reg::a2, kRecordPositionX + 8, record);
                in_range_call(r, [] {});
                if (!r.branch(r.gpr(reg::v0).u32() != 0, kNextSlot)) {
                    drop_record(r, record);
                }
            }
            r.at(kNextSlot);
            slot = slot + 1;
            r.unreported_result(reg::at, slot.s32() < end.s32() ? 1 : 0);
        } while (r.branch(slot.s32() < end.s32(), kDropLoop));
    }
    r.at(kLoadPass);
    Gpr entry = r.lw(reg::s4, mips::low(s3::kSceneryModelData), r.lui(reg::t4, mips::high(s3::kSceneryModelData)));
    const Gpr count = r.lw(reg::s5, mips::low(kSceneCount), r.lui(reg::t5, mips::high(kSceneCount)));
    Gpr index = r.gpr(reg::s3);
    if (!r.branch(count.u32() == 0, kStreamed, [&] { index = moved(r.gpr(reg::zero)); })) {
        bool more = true;
        while (more) {
            r.at(kLoadLoop);
            const Gpr item = r.lw(reg::t6, kEntryItem, entry);
            const Gpr list_end = r.li(reg::at, kListEnd);
            if (r.branch(item.u32() == list_end.u32(), kStreamed)) {
                break;
            }
            const Gpr flag = r.lbu(reg::t8, 0, r.let(reg::t8, r.lw(reg::t7, kSceneFlags) + index));
            const Gpr held = r.li(reg::at, 1);
            if (!r.branch(flag.u32() == held.u32(), kNextEntry)) {
                r.lwc1(12, kEntryX, entry);
                r.lwc1(14, kEntryX + 4, entry);
                in_range_call(r, [&] { r.lw(reg::a2, kEntryX + 8, entry); });
                if (!r.branch(r.gpr(reg::v0).u32() == 0, kNextEntry)) {
                    if (find_free_record(r)) {
                        r.at(kFoundRecord);
                        load_entry(r, r.gpr(reg::s0), entry, index);
                    } else {
                        r.at(kNoFreeRecord);
                        r.lui(reg::a0, mips::high(kNoFreeRecordText));
                        r.call(s0::fn::velm_debug_print, velm_debug_print, CallFlag::dropped,
                               [&] { r.let(reg::a0, r.gpr(reg::a0) + mips::low(kNoFreeRecordText)); });
                        r.jump(kNextEntry);
                    }
                }
            }
            r.at(kNextEntry);
            index = index + 1;
            r.unreported_result(reg::at, index.u32() < count.u32() ? 1 : 0);
            more = r.branch(index.u32() < count.u32(), kLoadLoop, [&] { entry = entry + 40; });
        }
    }
    r.at(kStreamed);
    r.reload(reg::ra, 44);
    for (std::int32_t i = 0; i < 6; ++i) {
        r.reload(kSaved[i], 16 + 4 * i);
    }
    r.ret([&] { r.release(kStreamFrame); });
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
