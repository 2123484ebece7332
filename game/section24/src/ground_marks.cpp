// The ground marks: one model (ROM item 775) under each shot and target, laid on the ground below
// its owner and drawn within 1200 units of the view point. A shot's mark follows the owner word
// written when it was attached; a target's mark belongs to the target 100 slots below it.
#include "game/section24/ground_marks.h"

#include "game/section00/draw_state.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section23/model_draw.h"
#include "game/section23/recorded_objects.h"
#include "ground_laying.h"
#include "recorded.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <optional>

namespace mips = formats::mips;
namespace s0 = game::section00;
using namespace game::section24;
using s0::velm_object_record;

namespace ground_marks {

constexpr std::uint32_t kModelList = 1;
constexpr std::uint32_t kDrawMode = 2;
constexpr std::uint32_t kReleaseAll = 0xFFFF;
// The marks' rotation axes: their two tilt angles after the turn about y.
constexpr std::uint32_t kAxisOrder[] = {2, 0, 1};

void draw_mode(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(kDrawMode).call(velm_set_draw_mode);
}

// The kernel's object calls go by address, where the tests stand them in.
void set_axis_order(std::uint8_t* rdram, guest_context* ctx, std::uint32_t mark) {
    GuestCall{rdram, ctx}
        .arg(mark)
        .arg(kAxisOrder[0])
        .arg(kAxisOrder[1])
        .arg(kAxisOrder[2])
        .call_at(s0::fn::velm_object_set_rotation_axis_order);
}

// The mark laid under its owner at its scale, drawn when it lies within range of the view point.
void draw_mark(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& mark, const velm_object_record& owner,
               float scale) {
    if (!lay_on_ground(rdram, ctx, owner, mark)) {
        return;
    }
    mark.scale_x = scale;
    mark.scale_y = scale;
    mark.scale_z = scale;
    draw_mode(rdram, ctx);
    const float x = mark.view_x;
    const float y = mark.view_y;
    const float z = mark.view_z;
    if (!((x * x + y * y) + z * z <= kMarkRangeSquared)) {
        return;
    }
    game::section23::draw_model_part(rdram, ctx, mark.address(), true);
}

// The attach's frame and its blocks' offsets.
constexpr std::int32_t kAttachFrame = 40;
constexpr SavedRegister kAttachSaved[] = {{reg::ra, 36}, {reg::s1, 32}, {reg::s0, 28}};
constexpr std::uint32_t kAttachFind = 0x20;
constexpr std::uint32_t kAttachFound = 0x44;
constexpr std::uint32_t kAttachReturn = 0xE4;

}  // namespace ground_marks

void velm_s24_attach_shot_mark(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ground_marks;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_attach_shot_mark);
    const Gpr sp = r.gpr(reg::sp);
    open_frame(r, kAttachFrame, kAttachSaved);
    r.save(reg::a0, kAttachFrame);  // the owner, into the caller's argument area
    if (!game::section23::find_free_slot(r, reg::s0, reg::s1, reg::t6, kFirstShotMark, kShotMarkEnd, kAttachFind,
                                         kAttachFound)) {
        r.jump(kAttachReturn);  // all ten marks in use: the shot has none
    } else {
        const Gpr slot = r.gpr(reg::s0);
        const Gpr mark = r.gpr(reg::s1);
        r.sw(r.li(reg::t7, 1), kStateOffset, mark);
        const Gpr offset = r.let(reg::t8, slot << 2);
        const Gpr owners = r.let(reg::at, r.lui(reg::at, mips::high(kShotMarkOwners)) + offset);
        r.sw(r.lw(reg::t9, kAttachFrame, sp), mips::low(kShotMarkOwners), owners);
        make_list(r, mark, kModelList, 1);
        load_entry(r, mark, kModelList, r.gpr(0), r.li(reg::t0, kMarkModelItem));
        on_part0(r, mark, s0::fn::velm_object_part_create_model, 0);
        const Gpr owner = game::section23::object_of(r, r.lw(reg::t1, kAttachFrame, sp), reg::t9);
        r.swc1(r.lwc1(4, kXOffset, owner), kXOffset, mark);
        r.swc1(r.lwc1(6, kZOffset, owner), kZOffset, mark);
        r.let(reg::a0, moved(mark));
        r.li(reg::a1, static_cast<std::int32_t>(kAxisOrder[0]));
        r.let(reg::a2, moved(r.gpr(0)));
        r.call(s0::fn::velm_object_set_rotation_axis_order, get_function(s0::fn::velm_object_set_rotation_axis_order),
               CallFlag::dropped, [&] { r.li(reg::a3, static_cast<std::int32_t>(kAxisOrder[2])); });
        block(r, fn::velm_s24_attach_shot_mark, kAttachReturn);
    }
    r.at(kAttachReturn);
    close_frame(r, kAttachFrame, kAttachSaved);
}

// A mark whose shot is gone is released here; one whose owner word names no object slot has no
// shot either.
void velm_s24_shot_mark_draw_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ground_marks;
    const GuestMemory mem{rdram};
    const std::uint32_t slot = GuestArgs{rdram, ctx}.u32(0);
    const velm_object_record mark{mem, s0::objects::record(slot)};
    draw_mode(rdram, ctx);
    if (mark.state == 0) {
        return;
    }
    const std::uint32_t owner_slot = mem.u32(shot_mark_owner(slot));
    if (owner_slot < s0::objects::kRecordCount && velm_object_record{mem, s0::objects::record(owner_slot)}.state != 0) {
        GuestCall{rdram, ctx}.arg(slot).arg(s0::objects::record(owner_slot)).call(velm_s24_draw_shot_mark);
        return;
    }
    GuestCall{rdram, ctx}.arg(mark.address()).arg(kReleaseAll).call_at(s0::fn::velm_object_release_resources);
}

void velm_s24_draw_shot_mark(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ground_marks;
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const velm_object_record mark{mem, s0::objects::record(args.u32(0))};
    const velm_object_record owner{mem, args.u32(1)};
    if (mark.state != 0 && owner.state != 0) {
        draw_mark(rdram, ctx, mark, owner, kShotMarkScale);
    }
}

void velm_s24_create_target_mark(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ground_marks;
    const GuestMemory mem{rdram};
    const std::uint32_t mark = s0::objects::record(GuestArgs{rdram, ctx}.u32(0) + kTargetMarkOffset);
    velm_object_record{mem, mark}.state = 1;
    GuestCall{rdram, ctx}.arg(mark).arg(kModelList).arg(1u).call_at(s0::fn::velm_s0_8002E5D0);
    GuestCall{rdram, ctx}
        .arg(mark)
        .arg(kModelList)
        .arg(0u)
        .arg(0u)
        .arg(kMarkModelItem)
        .call_at(s0::fn::velm_s0_8002E214);
    GuestCall{rdram, ctx}.arg(mark).arg(0u).arg(0u).call_at(s0::fn::velm_object_part_create_model);
    set_axis_order(rdram, ctx, mark);
}

void velm_s24_target_mark_draw_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ground_marks;
    const GuestMemory mem{rdram};
    const std::uint32_t target = GuestArgs{rdram, ctx}.u32(0);
    const std::uint32_t mark = target + kTargetMarkOffset;
    draw_mode(rdram, ctx);
    if (velm_object_record{mem, s0::objects::record(mark)}.state != 0 &&
        velm_object_record{mem, s0::objects::record(target)}.state != 0) {
        GuestCall{rdram, ctx}.arg(mark).arg(s0::objects::record(target)).call(velm_s24_draw_target_mark);
    }
}

void velm_s24_draw_target_mark(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ground_marks;
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const velm_object_record owner{mem, args.u32(1)};
    if (owner.state != 0) {
        draw_mark(rdram, ctx, velm_object_record{mem, s0::objects::record(args.u32(0))}, owner, kTargetMarkScale);
    }
}
