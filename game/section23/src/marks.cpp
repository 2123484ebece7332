// The marks under the throws and the targets: one family of attach, step and draw, told apart by
// slot range, owner table, model, height and scale.
#include "game/section23/marks.h"

#include "game/section00/draw_state.h"
#include "game/section00/object_matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section03/addresses.h"
#include "game/section20/minigame_scene.h"
#include "game/section23/addresses.h"
#include "game/section23/model_draw.h"
#include "recorded.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

namespace mips = formats::mips;
namespace s0 = game::section00;
using namespace game::section23;

namespace marks {

constexpr float kModelScale = 0.9f;

struct Family {
    std::uint32_t attach, step;
    std::uint32_t first, end;  // the mark slots
    std::uint32_t owners;      // the owner table
    std::int32_t item;         // the model, ROM table 0
    float height;
    bool owners_scale;  // the owner's scale, else `scale` on every axis
    float scale;
};

// The first free mark slot takes the owner. A full range falls back on its last slot, whose mark
// is released first so that nothing it held is lost (no owner can be without a mark, so this
// takes a range that something else filled).
// The attach's frame and its blocks' offsets.
constexpr std::int32_t kAttachFrame = 40;
constexpr std::uint32_t kAttachFind = 0x20;
constexpr std::uint32_t kAttachFound = 0x50;

void attach(std::uint8_t* rdram, guest_context* ctx, const Family& family) {
    RecordedRoutine r = recorded(rdram, ctx, family.attach);
    static constexpr SavedRegister kSaved[] = {{reg::ra, 36}, {reg::s1, 32}, {reg::s0, 28}};
    open_frame(r, kAttachFrame, kSaved);
    r.save(reg::a0, kAttachFrame);  // the owner, into the caller's argument area
    Gpr slot = r.gpr(reg::s0);
    Gpr object = r.gpr(reg::s1);
    if (!find_free_slot(r, reg::s0, reg::s1, reg::t6, family.first, family.end, kAttachFind, kAttachFound)) {
        slot = slot - 1;
        object = object - static_cast<std::int32_t>(s0::objects::kRecordSize);
        release_object(r, object);
    }
    r.at(kAttachFound);
    r.sw(r.li(reg::t7, 1), kStateOffset, object);
    const Gpr offset = r.let(reg::t8, slot << 2);
    const Gpr owners = r.let(reg::at, r.lui(reg::at, mips::high(family.owners)) + offset);
    r.sw(r.lw(reg::t9, kAttachFrame, r.gpr(reg::sp)), mips::low(family.owners), owners);
    r.let(reg::a0, moved(object));
    r.li(reg::a1, 1);
    r.call(s0::fn::velm_s0_8002E5D0, get_function(s0::fn::velm_s0_8002E5D0), CallFlag::dropped,
           [&] { r.li(reg::a2, 1); });
    r.sw(r.li(reg::t0, family.item), 16, r.gpr(reg::sp));
    r.let(reg::a0, moved(object));
    r.li(reg::a1, 1);
    r.let(reg::a2, moved(r.gpr(0)));
    r.call(s0::fn::velm_s0_8002E214, get_function(s0::fn::velm_s0_8002E214), CallFlag::dropped,
           [&] { r.let(reg::a3, moved(r.gpr(0))); });  // entry 0, ROM table 0
    r.let(reg::a0, moved(object));
    r.let(reg::a1, moved(r.gpr(0)));
    r.call(s0::fn::velm_object_part_create_model, get_function(s0::fn::velm_object_part_create_model),
           CallFlag::dropped, [&] { r.let(reg::a2, moved(r.gpr(0))); });
    close_frame(r, kAttachFrame, kSaved);
}

// A mark goes in the first step that finds its owner's slot free.
void step(std::uint8_t* rdram, guest_context* ctx, const Family& family) {
    RecordedRoutine r = recorded(rdram, ctx, family.step);
    constexpr std::int32_t kFrame = 24;
    constexpr std::uint32_t kReturn = 0x7C;
    static constexpr SavedRegister kSaved[] = {{reg::ra, 20}, {reg::s0, 16}};
    open_frame(r, kFrame, kSaved);
    const Gpr slot = r.gpr(reg::a0);
    const Gpr mark = object_of(r, slot, reg::s0);
    const Gpr state = r.lw(reg::t9, kStateOffset, mark);
    if (!r.branch(state.u32() == 0, kReturn, [&] { r.let(reg::t0, slot << 2); })) {
        const Gpr owners = r.let(reg::at, r.lui(reg::at, mips::high(family.owners)) + r.gpr(reg::t0));
        const Gpr owner_slot = r.lw(reg::t1, mips::low(family.owners), owners);
        const Gpr owner = object_of(r, owner_slot, reg::t2);
        const Gpr owner_state = r.lw(reg::t3, kStateOffset, owner);
        if (!r.branch(owner_state.u32() != 0, kReturn)) {
            release_object(r, mark);
        }
    }
    r.at(kReturn);
    close_frame(r, kFrame, kSaved);
}

// On the ground under its owner, at any distance.
void draw(std::uint8_t* rdram, guest_context* ctx, const Family& family) {
    namespace s3 = game::section03;
    const GuestMemory mem{rdram};
    const std::uint32_t slot = GuestArgs{rdram, ctx}.u32(0);
    const RecordedObject mark{mem, s0::objects::record(slot)};
    GuestCall{rdram, ctx}.arg(2u).call(velm_set_draw_mode);
    if (mark.state == 0) {
        return;
    }
    const std::uint32_t owner_slot = mem.u32(family.owners + 4 * slot);
    if (owner_slot >= s0::objects::kRecordCount) {
        return;  // the table holds what the attach wrote; anything else names no owner
    }
    const RecordedObject owner{mem, s0::objects::record(owner_slot)};
    if (owner.state == 0) {
        return;
    }
    mark.view_x = owner.x - mem.f32(s3::kViewPointX);
    mark.view_y = family.height - mem.f32(s3::kViewPointY);
    mark.view_z = owner.z - mem.f32(s3::kViewPointZ);
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        mark.scale(axis) = family.owners_scale ? owner.scale(axis).get() : family.scale;
    }
    const std::uint32_t object = mark.address();
    GuestCall{rdram, ctx}.arg(object).arg(0u).arg_float_bits(kModelScale).call(velm_object_part_set_scale);
    GuestCall{rdram, ctx}.arg(2u).call(velm_set_draw_mode);
    draw_model_part(rdram, ctx, object, true);
}

}  // namespace marks

#define VELM_MARK_ROUTINE(name, routine, family) \
    void name(std::uint8_t* rdram, guest_context* ctx) { marks::routine(rdram, ctx, family); }

// The throw marks: at 10 under their throws, at their throws' size.
constexpr marks::Family kThrowMarks{
    fn::velm_s23_attach_throw_mark, fn::velm_s23_throw_mark_step, 20, 30, kThrowMarkOwners, 2843, 10.0f, true, 0.0f};
VELM_MARK_ROUTINE(velm_s23_attach_throw_mark, attach, kThrowMarks)
VELM_MARK_ROUTINE(velm_s23_throw_mark_step, step, kThrowMarks)
VELM_MARK_ROUTINE(velm_s23_draw_throw_mark, draw, kThrowMarks)

// The target marks: at 5 under their targets, at 2.4.
constexpr marks::Family kTargetMarks{
    fn::velm_s23_attach_target_mark, fn::velm_s23_target_mark_step, 60, 90, kTargetMarkOwners, 775, 5.0f, false, 2.4f};
VELM_MARK_ROUTINE(velm_s23_attach_target_mark, attach, kTargetMarks)
VELM_MARK_ROUTINE(velm_s23_target_mark_step, step, kTargetMarks)
VELM_MARK_ROUTINE(velm_s23_draw_target_mark, draw, kTargetMarks)
#undef VELM_MARK_ROUTINE
