// The thrown objects. A throw grows by the data's step (in double precision) until it has passed
// the limit, then stands at full size; it moves 10 along x each tick. During play it leaves the
// field at x 1200 or once the collision pass has marked it; from the glide on every throw still
// flying bursts at once.
#include "game/section23/thrown.h"

#include "game/section00/draw_state.h"
#include "game/section00/object_matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/rumble.h"
#include "game/section00/sound_interface.h"
#include "game/section03/addresses.h"
#include "game/section20/minigame_scene.h"
#include "game/section23/addresses.h"
#include "game/section23/effects.h"
#include "game/section23/hook_sites.h"
#include "game/section23/model_draw.h"
#include "game/section23/pending.h"
#include "game/section23/player.h"
#include "recorded.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

namespace mips = formats::mips;
namespace s0 = game::section00;
using namespace game::section23;

namespace thrown {

constexpr float kFullSize = 1.0f;
constexpr float kSpeed = 10.0f;
constexpr float kLaneEnd = 1200.0f;
constexpr std::int32_t kHitFlag = 4;
constexpr std::int32_t kMarkedReaction = 3;
constexpr std::int32_t kReactionTicks = 30;

// The blocks' offsets in the step.
constexpr std::uint32_t kGrow = 0x74;
constexpr std::uint32_t kMove = 0xC8;
constexpr std::uint32_t kLaneEnded = 0x114;
constexpr std::uint32_t kNoReaction = 0x138;
constexpr std::uint32_t kBurst = 0x140;
constexpr std::uint32_t kRelease = 0x148;
constexpr std::uint32_t kReturn = 0x154;

// lwc1, cvt.d.s, the step's lui and ldc1, add.d, cvt.s.d: one axis's grown scale into `into`.
Single grown(RecordedRoutine& r, const Gpr& object, std::uint32_t axis, unsigned load, unsigned wide, unsigned sum,
             unsigned into) {
    const Single scale = r.lwc1(load, kScaleOffset + 4 * static_cast<std::int32_t>(axis), object);
    const Double widened = r.let(wide, to_double(scale));
    const Double step = r.ldc1(4, kThrownGrowthStep);
    const Double total = r.let(sum, widened + step);
    return r.let(into, to_single(total));
}

}  // namespace thrown

// A throw takes the first free slot of 10-19, or nothing when all ten fly. It starts at half size
// ahead of and above its owner, with its mark under it, its sound (even over a running one) and a
// rumble on the owner's controller.
void velm_s23_throw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace thrown;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s23_throw);
    constexpr std::int32_t kFrame = 48;
    constexpr std::uint32_t kFind = 0x2C;
    constexpr std::uint32_t kFound = 0x50;
    constexpr std::uint32_t kReturn = 0x148;
    constexpr std::uint32_t kModelList = 1;
    constexpr float kAheadX = 30.0f;
    constexpr float kAboveY = 50.0f;
    constexpr float kAsideZ = 0.0f;
    constexpr float kStartSize = 0.5f;
    constexpr std::int32_t kSound = 211;
    constexpr std::int32_t kRumble[] = {5, 3, 2};
    r.frame(kFrame);
    r.save(reg::ra, 44);
    r.save(reg::s3, 40);
    r.save(reg::s2, 36);
    r.save(reg::s1, 32);
    r.save(reg::s0, 28);
    const Gpr owner = r.let(reg::s2, moved(r.gpr(reg::a0)));
    const Gpr kind = r.let(reg::s3, moved(r.gpr(reg::a1)));
    const Gpr slot = r.gpr(reg::s0);
    const Gpr object = r.gpr(reg::s1);
    const bool found = find_free_slot(r, reg::s0, reg::s1, reg::t6, kFirstThrown, kThrownEnd, kFind, kFound);
    if (!found) {
        r.jump(kReturn);
    } else {
        r.at(kFound);
        const Gpr offset = r.let(reg::t7, slot << 3);
        const Gpr records = r.let(reg::at, r.lui(reg::at, mips::high(kThrowRecords)) + offset);
        r.sw(kind, mips::low(kThrowRecords), records);
        r.sw(r.gpr(0), mips::low(kThrowRecords + 4), records);
        r.sw(r.li(reg::t8, 1), kStateOffset, object);
        r.let(reg::a0, moved(object));
        r.li(reg::a1, static_cast<std::int32_t>(kModelList));
        r.call(s0::fn::velm_s0_8002E5D0, get_function(s0::fn::velm_s0_8002E5D0), CallFlag::dropped,
               [&] { r.li(reg::a2, 1); });
        const Gpr index = r.let(reg::t9, kind << 2);
        const Gpr items = r.let(reg::t0, r.lui(reg::t0, mips::high(kThrownModelItems)) + index);
        const Gpr item = r.lw(reg::t0, mips::low(kThrownModelItems), items);
        r.sw(item, 16, r.gpr(reg::sp));
        r.let(reg::a0, moved(object));
        r.li(reg::a1, static_cast<std::int32_t>(kModelList));
        r.let(reg::a2, moved(r.gpr(0)));
        r.call(s0::fn::velm_s0_8002E214, get_function(s0::fn::velm_s0_8002E214), CallFlag::dropped,
               [&] { r.let(reg::a3, moved(r.gpr(0))); });  // ROM table 0
        r.let(reg::a0, moved(object));
        r.let(reg::a1, moved(r.gpr(0)));
        r.call(s0::fn::velm_object_part_create_model, get_function(s0::fn::velm_object_part_create_model),
               CallFlag::dropped, [&] { r.let(reg::a2, moved(r.gpr(0))); });
        const Gpr owner_object = object_of(r, owner, reg::t9);
        const float offsets[] = {kAheadX, kAboveY, kAsideZ};
        for (std::int32_t axis = 0; axis < 3; ++axis) {
            const Single from = r.lwc1(4, kXOffset + 4 * axis, owner_object);
            const Single by = offsets[axis] == 0.0f ? r.mtc1(r.gpr(0), 6) : float_constant(r, 6, offsets[axis]);
            r.swc1(r.let(8, from + by), kXOffset + 4 * axis, object);
        }
        const Single half = float_constant(r, 10, kStartSize);
        for (std::int32_t axis = 0; axis < 3; ++axis) {
            r.swc1(half, kScaleOffset + 4 * axis, object);
        }
        r.call(fn::velm_s23_attach_throw_mark, get_function(fn::velm_s23_attach_throw_mark), CallFlag::kept,
               [&] { r.let(reg::a0, moved(slot)); });
        r.li(reg::a0, kSound);
        r.call(s0::fn::velm_sound_play_effect, get_function(s0::fn::velm_sound_play_effect), CallFlag::dropped,
               [&] { r.li(reg::a1, 1); });
        r.let(reg::a0, owner - 1);
        r.li(reg::a1, kRumble[0]);
        r.li(reg::a2, kRumble[1]);
        r.call(s0::fn::velm_rumble_start, get_function(s0::fn::velm_rumble_start), CallFlag::dropped,
               [&] { r.li(reg::a3, kRumble[2]); });
    }
    r.at(kReturn);
    r.reload(reg::ra, 44);
    r.reload(reg::s3, 40);
    r.reload(reg::s2, 36);
    r.reload(reg::s1, 32);
    r.reload(reg::s0, 28);
    r.ret([&] { r.release(kFrame); });
}

void velm_s23_thrown_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace thrown;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s23_thrown_step);
    constexpr std::int32_t kFrame = 24;
    r.frame(kFrame);
    r.save(reg::ra, 20);
    r.save(reg::s0, 16);
    r.save(reg::a0, kFrame);  // the slot, into the caller's argument area
    const Gpr slot = r.gpr(reg::a0);
    const Gpr object = object_of(r, slot, reg::s0);
    const Gpr state = r.lw(reg::t9, kStateOffset, object);
    const Gpr record_offset = r.gpr(reg::t0);
    if (r.branch(state.u32() == 0, kReturn, [&] { r.let(reg::t0, slot << 3); })) {
        r.at(kReturn);
    } else {
        const Double limit = r.ldc1(4, kThrownGrowthLimit);
        const Single scale_x = r.lwc1(6, kScaleOffset, object);
        const Double wide_x = r.let(8, to_double(scale_x));
        const bool full = limit.value() <= wide_x.value();
        r.nop();  // c.le.d f4, f8
        if (!r.branch(!full, kGrow)) {
            const Single one = float_constant(r, 10, kFullSize);
            for (std::int32_t axis = 0; axis < 3; ++axis) {
                r.swc1(one, kScaleOffset + 4 * axis, object);
            }
            r.jump(kMove);
        } else {
            r.at(kGrow);
            const Single x = grown(r, object, 0, 16, 18, 6, 8);
            const Single y = grown(r, object, 1, 10, 16, 18, 10);
            const Single z = grown(r, object, 2, 0, 16, 18, 2);
            static_assert(fn::velm_s23_thrown_step + kGrow + 18 * 4 == site::kThrownScaleStores);
            r.swc1(x, kScaleOffset, object, kMovedStore);
            r.swc1(y, kScaleOffset + 4, object, kMovedStore);
            r.swc1(z, kScaleOffset + 8, object, kMovedStore);
        }
        r.at(kMove);
        const Single position = r.lwc1(4, kXOffset, object);
        const Single speed = float_constant(r, 6, kSpeed);
        const Single moved_x = r.let(8, position + speed);
        r.swc1(moved_x, kXOffset, object, kMovedStore);
        const Gpr phase = r.lw(reg::t1, kPhase);
        const bool playing = phase.s32() < kPhaseGlide;
        r.unreported_result(reg::at, playing ? 1 : 0);  // slti at, t1, 3
        const std::uint32_t hit_flag = kThrowRecords + static_cast<std::uint32_t>(kHitFlag);
        bool burst = true;
        if (!r.branch(!playing, kBurst, [&] { r.lui(reg::at, mips::high(hit_flag)); })) {
            const Gpr records = r.let(reg::at, r.gpr(reg::at) + record_offset);
            const Gpr hit = r.lw(reg::t5, mips::low(hit_flag), records);
            const Single end = float_constant(r, 10, kLaneEnd);
            const bool short_of_end = moved_x.value() < end.value();
            r.nop();  // c.lt.s f8, f10
            const Gpr one = r.gpr(reg::t6);
            bool done = false;
            if (!r.branch(!short_of_end, kLaneEnded, [&] { r.li(reg::t6, 1); })) {
                done = r.branch(hit.u32() != one.u32(), kReturn);
            }
            if (!done) {
                r.at(kLaneEnded);
                const Gpr timer = r.lw(reg::t7, kPlayerRecord + velm_s23_player_record::kReactionTimer);
                const Gpr kind = r.gpr(reg::t8);
                if (!r.branch(timer.u32() != 0, kNoReaction, [&] { r.li(reg::t8, kMarkedReaction); })) {
                    const Gpr base = r.gpr(reg::at);
                    if (!r.branch(hit.u32() != one.u32(), kNoReaction,
                                  [&] { r.lui(reg::at, mips::high(kPlayerRecord)); })) {
                        r.sw(kind, mips::low(kPlayerRecord + velm_s23_player_record::kReaction), base);
                        const Gpr ticks = r.li(reg::t9, kReactionTicks);
                        r.sw(ticks, mips::low(kPlayerRecord + velm_s23_player_record::kReactionTimer), base);
                    }
                }
                r.at(kNoReaction);
                burst = !r.branch(hit.u32() == 0, kRelease);
            } else {
                burst = false;
            }
        }
        if (r.address() != fn::velm_s23_thrown_step + kReturn) {
            if (burst) {
                r.at(kBurst);
                r.call(fn::velm_s23_spawn_burst, get_function(fn::velm_s23_spawn_burst), CallFlag::kept,
                       [&] { r.lw(reg::a0, kFrame, r.gpr(reg::sp)); });
            }
            r.at(kRelease);
            release_object(r, object);
        }
    }
    r.at(kReturn);
    r.reload(reg::ra, 20);
    r.reload(reg::s0, 16);
    r.ret([&] { r.release(kFrame); });
}

// A throw is drawn within 2000 of the view point, a fixed range that the draw-distance setting
// does not widen.
void velm_s23_draw_thrown(std::uint8_t* rdram, guest_context* ctx) {
    namespace s3 = game::section03;
    constexpr float kRangeSquared = 4000000.0f;
    const GuestMemory mem{rdram};
    const s0::objects::velm_object_record thrown{mem, s0::objects::record(GuestArgs{rdram, ctx}.u32(0))};
    if (thrown.state == 0) {
        return;
    }
    GuestCall{rdram, ctx}.arg(1u).call(velm_set_draw_mode);
    const float dx = thrown.x - mem.f32(s3::kViewPointX);
    const float dy = thrown.y - mem.f32(s3::kViewPointY);
    const float dz = thrown.z - mem.f32(s3::kViewPointZ);
    thrown.view_x = dx;
    thrown.view_y = dy;
    thrown.view_z = dz;
    if (!(dx * dx + dy * dy + dz * dz <= kRangeSquared)) {
        return;
    }
    draw_model_part(rdram, ctx, thrown.address(), false);
}
