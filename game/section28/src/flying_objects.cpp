// The flying objects, recorded (recording_steps.h). A bomb and its shadow fly the same ballistic
// path; a bomb that lands gives way to a blast at its landing point, and a shadow that lands just
// ends. The sites the recorder knows by their address keep it; where the stream before such a site
// is shorter than the gap, nops fill it.
#include "game/section28/flying_objects.h"

#include "game/section00/game_heap.h"
#include "game/section00/math.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/sound_interface.h"
#include "game/section28/addresses.h"
#include "game/section28/bomb_launch.h"
#include "game/section28/player_actor.h"
#include "recording_steps.h"
#include "runtime/native_hooks/simulation_time.h"

#include <bit>

namespace s0 = game::section00;
using namespace game::section28;

namespace section28_flying {

using game::recording::Double;
using s0::velm_object_record;
constexpr std::int32_t kRotationX = static_cast<std::int32_t>(velm_object_record::kRotation);
constexpr std::int32_t kScaleX = static_cast<std::int32_t>(velm_object_record::kScale);
constexpr std::int32_t kScaleY = kScaleX + 4;
constexpr std::int32_t kScaleZ = kScaleX + 8;
constexpr std::int32_t kStateOffset = static_cast<std::int32_t>(velm_object_record::kState);
constexpr std::int32_t kWorkOffset = static_cast<std::int32_t>(velm_object_record::kWork);
constexpr std::int32_t kX = static_cast<std::int32_t>(velm_object_record::kWorldPosition);
constexpr std::int32_t kY = kX + 4;
constexpr std::int32_t kZ = kX + 8;

// The work block of a flying object.
constexpr std::int32_t kSpeed = 0x00;
constexpr std::int32_t kHeading = 0x04;
constexpr std::int32_t kPitch = 0x0C;
constexpr std::int32_t kVelocityX = 0x10;
constexpr std::int32_t kVelocityY = 0x14;
constexpr std::int32_t kVelocityZ = 0x18;
constexpr std::int32_t kKind = 0x20;
constexpr std::int32_t kCleared = 0x22;
constexpr std::int32_t kBlastFlag = 0x2C;
constexpr std::int32_t kModelScale = 0x58;
constexpr std::int32_t kStartX = 0xBE;
constexpr std::int32_t kStartY = 0xC0;
constexpr std::int32_t kStartZ = 0xC2;
constexpr std::int32_t kHarm = 0xD8;
constexpr std::int32_t kOwner = 0xDB;
constexpr std::int32_t kWorkSize = 0xF4;
constexpr std::int32_t kBlastKind = 1;
constexpr std::int32_t kHarmful = 1;

// The section's doubles: the flight's degree-to-radian factor and the blast's growth and fade.
constexpr std::uint32_t kFlightRadians = 0x801C8748;
constexpr std::uint32_t kBlastTargetScale = 0x801C8750;
constexpr std::uint32_t kBlastGrowth = 0x801C8758;
constexpr std::uint32_t kBlastFadeThreshold = 0x801C8760;
constexpr std::uint32_t kBlastFade = 0x801C8768;
constexpr std::uint32_t kBlastRemoveScale = 0x801C8770;

// The arena: four square platforms between the centre strip and the outer edge.
constexpr float kPlatformInner = 25.0f;
constexpr float kPlatformOuter = 350.0f;
// Off the platforms a flight ends already at this height, on them below the floor.
constexpr float kOffPlatformLanding = 70.0f;
constexpr float kFloor = 20.0f;

// The shadow shrinks with height, and stops shrinking at the cap.
constexpr float kShadowLift = 25.0f;
constexpr float kShadowCap = 200.0f;
constexpr float kShadowCapped = 199.0f;
constexpr float kShadowSpan = 500.0f;

constexpr float kBlastStartScale = 0.05f;
constexpr float kBlastStartModelScale = 0.5f;
constexpr std::int32_t kReleaseAll = 0xFFFF;
constexpr std::int32_t kBlastSound = 210;
constexpr std::int32_t kSoundLevel = 255;
constexpr std::int32_t kNoSoundSlot = -1;
constexpr std::int32_t kRestartSound = 1;
// The blast's resources: a model, an animation and its sprite image list.
struct BlastResource {
    std::int32_t kind;
    std::int32_t asset;
};
constexpr BlastResource kBlastResources[] = {{1, 0x214}, {2, 0x215}, {4, 0x216}};

constexpr StoreTag kVelocityStore{3, 0};
constexpr StoreTag kPositionStore{1, 0};
constexpr StoreTag kScaleStore{3, 0};
constexpr StoreTag kGrowthStore{1, 0};

// The flight that bomb and shadow share, on record s1 and work block s0 after the same prologue:
// velocity, gravity, move, the landing test (left in v0), and the x rotation back to 0.
void flight_step(RecordedRoutine& r, const Gpr& record, const Gpr& work) {
    r.call(fn::velm_s28_flight_velocity, velm_s28_flight_velocity, CallFlag::kept,
           [&] { r.let(reg::a0, moved(work)); });
    r.jal_at(fn::velm_s28_apply_gravity, [&] { r.let(reg::a0, moved(work)); });
    r.call_hook(fn::velm_s28_apply_gravity, CallFlag::kept);
    r.let(reg::a0, moved(record));
    r.call(fn::velm_s28_flight_move, velm_s28_flight_move, CallFlag::kept, [&] { r.let(reg::a1, moved(work)); });
    r.call(fn::velm_s28_flight_landed, velm_s28_flight_landed, CallFlag::kept, [&] { r.let(reg::a0, moved(record)); });
    r.sw(r.gpr(reg::zero), kRotationX, record);
}

constexpr std::int32_t kFlyingFrame = 32;

// The prologue of the bomb and the shadow: record a0 into s1, work block a1 into s0.
void flying_prologue(RecordedRoutine& r) {
    r.frame(kFlyingFrame);
    r.save(reg::ra, 28);
    r.save(reg::s1, 24);
    r.save(reg::s0, 20);
    r.let(reg::s1, moved(r.gpr(reg::a0)));
    r.let(reg::s0, moved(r.gpr(reg::a1)));
}

void flying_epilogue(RecordedRoutine& r) {
    r.reload(reg::ra, 28);
    r.reload(reg::s1, 24);
    r.reload(reg::s0, 20);
    r.ret([&] { r.release(kFlyingFrame); });
}

// The record's release with everything it holds; its call hook is the caller's, at the join.
void jal_release(RecordedRoutine& r, const Gpr& record) {
    r.let(reg::a0, moved(record));
    r.jal_at(s0::fn::velm_object_release_resources,
             [&] { r.unreported_result(reg::a1, kReleaseAll); });  // ori a1, zero, 0xFFFF
}

}  // namespace section28_flying

// The ground velocity: the speed along the pitch, split by the heading; the vertical velocity is
// the gravity's.
void velm_s28_flight_velocity(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_flying;
    constexpr std::uint32_t routine = fn::velm_s28_flight_velocity;
    constexpr std::uint32_t kVelocityXStore = 0x64;
    constexpr std::uint32_t kVelocityZStore = kVelocityXStore + 0x30;
    constexpr std::int32_t kFrame = 48;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    r.sdc1(r.dbl(20), 24, sp);
    r.sdc1(r.dbl(22), 32, sp);
    r.save(reg::ra, 44);
    r.save(reg::s0, 40);
    const Gpr work = r.let(reg::s0, moved(r.gpr(reg::a0)));
    const Single pitch = r.lwc1(4, kPitch, work);
    const Double factor = r.ldc1(8, kFlightRadians);
    const Double pitch_wide = r.let(6, to_double(pitch));
    const Double pitch_radians = r.let(10, pitch_wide * factor);
    r.call(s0::fn::velm_cosf, get_function(s0::fn::velm_cosf), CallFlag::dropped,
           [&] { r.let(12, to_single(pitch_radians)); });
    const Single speed = r.lwc1(16, kSpeed, work);
    const Single heading = r.lwc1(18, kHeading, work);
    const Double factor_again = r.ldc1(8, kFlightRadians);
    const Double widened = r.let(4, to_double(heading));
    const Double radians = r.let(6, widened * factor_again);
    const Single along = r.let(22, speed * r.single(0));
    r.call(s0::fn::velm_sinf, get_function(s0::fn::velm_sinf), CallFlag::dropped,
           [&] { r.let(12, to_single(radians)); });
    const Single vx = r.let(20, along * r.single(0));
    const Single heading_again = r.lwc1(4, kHeading, work);
    const Gpr high = r.lui(reg::at, mips::high(kFlightRadians));
    block(r, routine, kVelocityXStore);
    r.swc1(vx, kVelocityX, work, kVelocityStore);
    const Double factor_third = r.ldc1(8, mips::low(kFlightRadians), high);
    const Double heading_wide = r.let(6, to_double(heading_again));
    const Double heading_radians = r.let(10, heading_wide * factor_third);
    r.call(s0::fn::velm_cosf, get_function(s0::fn::velm_cosf), CallFlag::dropped,
           [&] { r.let(12, to_single(heading_radians)); });
    const Single vz = r.let(20, along * r.single(0));
    r.reload(reg::ra, 44);
    r.ldc1(22, 32, sp);
    pad_to(r, routine, kVelocityZStore);
    r.swc1(vz, kVelocityZ, work, kVelocityStore);
    r.reload(reg::s0, 40);
    r.ldc1(20, 24, sp);
    r.ret([&] { r.release(kFrame); });
}

// The position takes the velocity: a whole tick's outside a slice, inside one the slice's share
// of x and z and the height that the gravity published for this flight.
void velm_s28_flight_move(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_flying;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s28_flight_move);
    const Gpr record = r.gpr(reg::a0);
    const Gpr work = r.gpr(reg::a1);
    // Each hook's answer replaces the step in the register it was loaded into, once the position
    // is loaded beside it, and the sum takes it there: in a recorded tick, which is whole, the
    // answer is the step itself, so the recorder follows the sum back to the velocity it loaded.
    const auto slice_share = [&](const Single& step) {
        r.set_fpr_word(step.number(), std::bit_cast<std::uint32_t>(velm_native_slice_scale_float(step.value())));
    };
    const Single vx = r.lwc1(4, kVelocityX, work);
    const Single x = r.lwc1(6, kX, record);
    slice_share(vx);
    r.swc1(r.let(0, x + vx), kX, record, kPositionStore);
    const Single vy = r.lwc1(8, kVelocityY, work);
    const Single y = r.lwc1(10, kY, record);
    const std::uint32_t owner = work.u32() + static_cast<std::uint32_t>(kVelocityY);
    r.set_fpr_word(vy.number(), std::bit_cast<std::uint32_t>(velm_native_slice_increment(vy.value(), owner)));
    r.swc1(r.let(0, y + vy), kY, record, kPositionStore);
    const Single vz = r.lwc1(16, kVelocityZ, work);
    const Single z = r.lwc1(18, kZ, record);
    slice_share(vz);
    const Single moved_z = r.let(0, z + vz);
    r.ret([&] { r.swc1(moved_z, kZ, record, kPositionStore); });
}

// Off the platforms: in the strip between them or beyond their outer edge, on either axis.
void velm_s28_off_platform(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_flying;
    constexpr std::uint32_t routine = fn::velm_s28_off_platform;
    constexpr std::uint32_t kOff = 0x4C;
    constexpr std::uint32_t kOn = 0x54;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Single ax = r.let(0, absolute(r.single(12)));
    const Single inner = float_constant(r, 2, kPlatformInner);
    r.nop();  // c.lt.s f0, f2
    bool off = r.branch(ax.value() < inner.value(), kOff);
    if (!off) {
        const Single outer = float_constant(r, 4, kPlatformOuter);
        r.nop();  // c.lt.s f4, f0
        off = r.branch(outer.value() < ax.value(), kOff);
        if (!off) {
            const Single z = r.mtc1(r.gpr(reg::a2), 6);
            const Single az = r.let(8, absolute(z));
            r.nop();  // c.lt.s f8, f2
            off = r.branch(az.value() < inner.value(), kOff);
            if (!off) {
                r.nop();  // c.lt.s f4, f8
                off = !r.branch(!(outer.value() < az.value()), kOn, [&] { r.let(reg::v0, moved(r.gpr(reg::zero))); });
            }
        }
    }
    if (off) {
        block(r, routine, kOff);
        r.ret([&] { r.li(reg::v0, 1); });
        return;
    }
    block(r, routine, kOn);
    r.ret();
}

// Landed: off the platforms already at 70, on them only below the floor.
void velm_s28_flight_landed(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_flying;
    constexpr std::uint32_t routine = fn::velm_s28_flight_landed;
    constexpr std::uint32_t kHigh = 0x48;
    constexpr std::uint32_t kReturn = 0x68;
    constexpr std::int32_t kFrame = 24;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    r.save(reg::s0, 16);
    const Gpr record = r.let(reg::s0, moved(r.gpr(reg::a0)));
    const Single y = r.lwc1(14, kY, record);
    const Single low_limit = float_constant(r, 4, kOffPlatformLanding);
    r.nop();  // c.le.s f14, f4
    bool landed = false;
    const bool low = !r.branch(!(y.value() <= low_limit.value()), kHigh, [&] { r.lwc1(12, kX, record); });
    if (low) {
        r.lw(reg::a2, kZ, record);
        r.call(fn::velm_s28_off_platform, velm_s28_off_platform, CallFlag::kept);
        const Gpr one = r.li(reg::at, 1);
        landed = !r.branch(r.gpr(reg::v0).u32() != one.u32(), kHigh);
        if (landed) {
            r.jump(kReturn, [&] { r.li(reg::v0, 1); });
        }
    }
    if (!landed) {
        block(r, routine, kHigh);
        const Single height = r.lwc1(6, kY, record);
        const Single floor = float_constant(r, 8, kFloor);
        r.nop();  // c.lt.s f6, f8
        if (!r.branch(!(height.value() < floor.value()), kReturn, [&] { r.let(reg::v0, moved(r.gpr(reg::zero))); })) {
            r.jump(kReturn, [&] { r.li(reg::v0, 1); });
        }
    }
    block(r, routine, kReturn);
    r.reload(reg::ra, 20);
    r.reload(reg::s0, 16);
    r.ret([&] { r.release(kFrame); });
}

// The shadow flies with its bomb and shrinks with its height; it ends where it lands.
void velm_s28_bomb_shadow_update(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_flying;
    constexpr std::uint32_t routine = fn::velm_s28_bomb_shadow_update;
    constexpr std::uint32_t kScale = 0x70;
    constexpr std::uint32_t kScaleStores = 0xB0;
    constexpr std::uint32_t kReturn = 0xCC;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    flying_prologue(r);
    const Gpr record = r.gpr(reg::s1);
    const Gpr work = r.gpr(reg::s0);
    flight_step(r, record, work);
    const Gpr landed = r.gpr(reg::v0);
    const Single y = r.lwc1(4, kY, record);
    const Single lift = float_constant(r, 6, kShadowLift);
    const Single height = r.let(0, y + lift);
    const Single cap = float_constant(r, 8, kShadowCap);
    r.nop();  // c.le.s f8, f0
    const auto span_bits = static_cast<std::uint32_t>(std::bit_cast<std::int32_t>(kShadowSpan));
    if (!r.branch(!(cap.value() <= height.value()), kScale, [&] { r.lui(reg::at, span_bits); })) {
        float_constant(r, 0, kShadowCapped);
        r.lui(reg::at, span_bits);
    }
    block(r, routine, kScale);
    const Single span = r.mtc1(r.gpr(reg::at), 10);
    const Single below = r.let(16, span - r.single(0));
    const Single scale = r.let(2, below / span);
    pad_to(r, routine, kScaleStores);
    r.swc1(scale, kScaleZ, record, kScaleStore);
    r.swc1(scale, kScaleY, record, kScaleStore);
    if (!r.branch(landed.u32() == 0, kReturn, [&] { r.swc1(scale, kScaleX, record, kScaleStore); })) {
        jal_release(r, record);
    }
    block(r, routine, kReturn);
    r.call_hook(s0::fn::velm_object_release_resources, CallFlag::dropped);
    flying_epilogue(r);
}

// The bomb flies until it lands; there a blast takes its place, the bomb's record is given back
// and the blast sounds at full level.
void velm_s28_bomb_update(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_flying;
    constexpr std::uint32_t routine = fn::velm_s28_bomb_update;
    constexpr std::uint32_t kReturn = 0x88;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    flying_prologue(r);
    const Gpr record = r.gpr(reg::s1);
    const Gpr work = r.gpr(reg::s0);
    flight_step(r, record, work);
    if (!r.branch(r.gpr(reg::v0).u32() == 0, kReturn)) {
        r.lwc1(12, kX, record);
        r.lwc1(14, kY, record);
        r.lw(reg::a2, kZ, record);
        r.call(fn::velm_s28_blast_spawn, velm_s28_blast_spawn, CallFlag::kept, [&] { r.lb(reg::a3, kOwner, work); });
        jal_release(r, record);
        r.call_hook(s0::fn::velm_object_release_resources, CallFlag::dropped);
        r.li(reg::a0, kBlastSound);
        r.call(s0::fn::velm_sound_play_effect, get_function(s0::fn::velm_sound_play_effect), CallFlag::dropped,
               [&] { r.li(reg::a1, kRestartSound); });
        const Gpr none = r.li(reg::at, kNoSoundSlot);
        const Gpr slot = r.gpr(reg::v0);
        if (!r.branch(slot.u32() == none.u32(), kReturn, [&] { r.let(reg::a0, moved(slot)); })) {
            r.jal_at(s0::fn::velm_sound_set_channel_param, [&] { r.li(reg::a1, kSoundLevel); });
        }
    }
    block(r, routine, kReturn);
    r.call_hook(s0::fn::velm_sound_set_channel_param, CallFlag::dropped);
    flying_epilogue(r);
}

// The blast grows toward its target size; past the threshold its model fades, and once faded far
// enough the blast is removed.
void velm_s28_blast_update(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_flying;
    constexpr std::uint32_t routine = fn::velm_s28_blast_update;
    constexpr std::uint32_t kScaleYStore = 0x58;
    constexpr std::uint32_t kScaleZStore = 0x64;
    constexpr std::uint32_t kSetScale = kScaleZStore + 0x30;
    constexpr std::uint32_t kReturn = 0xC0;
    constexpr std::int32_t kFrame = 32;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    r.frame(kFrame);
    r.save(reg::ra, 28);
    r.save(reg::s1, 24);
    r.save(reg::s0, 20);
    const Gpr record = r.let(reg::s0, moved(r.gpr(reg::a0)));
    const Gpr work = r.let(reg::s1, moved(r.gpr(reg::a1)));
    // The blast's doubles share one upper half, which at keeps from here on.
    const Single scale = r.lwc1(4, kScaleX, record);
    const Gpr data = r.lui(reg::at, mips::high(kBlastTargetScale));
    const Double target = r.ldc1(8, mips::low(kBlastTargetScale), data);
    const Double wide = r.let(6, to_double(scale));
    const Double growth = r.ldc1(16, mips::low(kBlastGrowth), data);
    const Double short_by = r.let(10, target - wide);
    const Double grown_by = r.let(18, short_by * growth);
    const Double grown = r.let(8, wide + grown_by);
    const Single next = r.let(2, to_single(grown));
    r.swc1(next, kScaleX, record, kGrowthStore);
    const Double threshold = r.ldc1(4, mips::low(kBlastFadeThreshold), data);
    const Double next_wide = r.let(6, to_double(next));
    const Single model = r.lwc1(8, kModelScale, work);
    const Double fade = r.ldc1(10, mips::low(kBlastFade), data);
    const Single gone = r.let(12, -model);
    const Double model_wide = r.let(16, to_double(model));
    block(r, routine, kScaleYStore);
    r.swc1(next, kScaleY, record, kScaleStore);
    const Double gone_wide = r.let(18, to_double(gone));
    const Double faded_by = r.let(18, gone_wide * fade);
    block(r, routine, kScaleZStore);
    r.swc1(next, kScaleZ, record, kScaleStore);
    r.nop();  // c.lt.d f4, f6
    const bool fades =
        !r.branch(!(threshold.value() < next_wide.value()), kReturn, [&] { r.let(0, model_wide + faded_by); });
    if (fades) {
        const Single faded = r.let(0, to_single(r.dbl(0)));
        const Gpr faded_bits = r.mfc1(reg::a2, faded);
        r.let(reg::a0, moved(record));
        r.let(reg::a1, moved(r.gpr(reg::zero)));
        pad_to(r, routine, kSetScale);
        r.call(s0::fn::velm_object_part_set_scale, get_function(s0::fn::velm_object_part_set_scale), CallFlag::dropped,
               [&] { r.sw(faded_bits, kModelScale, work, kGrowthStore); });
        const Single left = r.lwc1(8, kModelScale, work);
        const Double least = r.ldc1(10, kBlastRemoveScale);
        const Double left_wide = r.let(16, to_double(left));
        r.nop();  // c.le.d f16, f10
        if (!r.branch(!(left_wide.value() <= least.value()), kReturn, [&] { r.let(reg::a0, moved(record)); })) {
            r.jal_at(s0::fn::velm_object_release_resources,
                     [&] { r.unreported_result(reg::a1, kReleaseAll); });  // ori a1, zero, 0xFFFF
        }
    }
    block(r, routine, kReturn);
    r.call_hook(s0::fn::velm_object_release_resources, CallFlag::dropped);
    r.reload(reg::ra, 28);
    r.reload(reg::s1, 24);
    r.reload(reg::s0, 20);
    r.ret([&] { r.release(kFrame); });
}

// A blast at the landing point of a bomb of `owner`, small and harmful; 0 when no record is free
// or the heap has no work block for it, in which case the record is given back untouched.
void velm_s28_blast_spawn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_flying;
    constexpr std::uint32_t routine = fn::velm_s28_blast_spawn;
    constexpr std::uint32_t kNoBlock = 0x19C;
    constexpr std::uint32_t kReturn = 0x1A0;
    constexpr std::int32_t kFrame = 40;
    // The arguments wait out the calls in their home slots above the frame.
    constexpr std::int32_t kHomeX = kFrame;
    constexpr std::int32_t kHomeY = kFrame + 4;
    constexpr std::int32_t kHomeZ = kFrame + 8;
    constexpr std::int32_t kHomeOwnerByte = kFrame + 15;  // the low byte of a3's slot
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr sp = r.gpr(reg::sp);
    const Gpr zero = r.gpr(reg::zero);
    r.frame(kFrame);
    r.save(reg::ra, 36);
    r.save(reg::s3, 32);
    r.save(reg::s0, 28);
    r.swc1(r.single(12), kHomeX, sp);
    r.swc1(r.single(14), kHomeY, sp);
    r.sw(r.gpr(reg::a2), kHomeZ, sp);
    r.jal_at(fn::velm_s28_find_free_object, [&] { r.sw(r.gpr(reg::a3), kHomeZ + 4, sp); });
    r.call_hook(fn::velm_s28_find_free_object, CallFlag::dropped);
    const Gpr record = r.let(reg::s0, moved(r.gpr(reg::v0)));
    if (r.branch(record.u32() == 0, kReturn, [&] { r.let(reg::v0, moved(zero)); })) {
        block(r, routine, kReturn);
    } else {
        r.sw(r.li(reg::t7, 1), kStateOffset, record);
        r.call(s0::fn::velm_heap_alloc, get_function(s0::fn::velm_heap_alloc), CallFlag::dropped,
               [&] { r.li(reg::a0, kWorkSize); });
        const Gpr work = r.let(reg::s3, moved(r.gpr(reg::v0)));
        r.sw(work, kWorkOffset, record);
        // v0 is 0 from here on the way out without a block, and set again on the way out with one.
        if (!r.branch(work.u32() == 0, kNoBlock, [&] { r.let(reg::v0, moved(zero)); })) {
            r.call(s0::fn::velm_object_work_init, get_function(s0::fn::velm_object_work_init), CallFlag::dropped,
                   [&] { r.let(reg::a0, moved(work)); });
            r.let(reg::a0, moved(record));
            r.li(reg::a1, 2);
            r.let(reg::a2, moved(zero));
            r.call(s0::fn::velm_object_set_rotation_axis_order,
                   get_function(s0::fn::velm_object_set_rotation_axis_order), CallFlag::dropped,
                   [&] { r.li(reg::a3, 1); });
            r.sh(r.li(reg::t8, kBlastKind), kKind, work);
            for (const BlastResource& resource : kBlastResources) {
                r.let(reg::a0, moved(record));
                r.li(reg::a1, resource.kind);
                r.call(s0::fn::velm_s0_8002E5D0, get_function(s0::fn::velm_s0_8002E5D0), CallFlag::dropped,
                       [&] { r.li(reg::a2, 1); });
                r.sw(r.li(reg::t9, resource.asset), 16, sp);
                r.let(reg::a0, moved(record));
                r.li(reg::a1, resource.kind);
                r.let(reg::a2, moved(zero));
                r.call(s0::fn::velm_s0_8002E214, get_function(s0::fn::velm_s0_8002E214), CallFlag::dropped,
                       [&] { r.let(reg::a3, moved(zero)); });  // ROM table 0
            }
            r.let(reg::a0, moved(record));
            r.let(reg::a1, moved(zero));
            r.call(s0::fn::velm_object_part_create_model, get_function(s0::fn::velm_object_part_create_model),
                   CallFlag::dropped, [&] { r.let(reg::a2, moved(zero)); });
            r.let(reg::a0, moved(record));
            r.let(reg::a1, moved(zero));
            r.call(s0::fn::velm_object_part_set_animation, get_function(s0::fn::velm_object_part_set_animation),
                   CallFlag::dropped, [&] { r.let(reg::a2, moved(zero)); });
            r.sh(zero, kCleared, work);
            const Single x = r.lwc1(4, kHomeX, sp);
            r.swc1(x, kX, record);
            const Single y = r.lwc1(6, kHomeY, sp);
            r.swc1(y, kY, record);
            const Gpr z = r.lw(reg::t0, kHomeZ, sp);
            r.sw(z, kZ, record);
            const Single z_single = r.mtc1(z, 8);
            r.sh(r.mfc1(reg::t1, r.let(10, truncated(x))), kStartX, work);
            r.sh(r.mfc1(reg::t2, r.let(16, truncated(y))), kStartY, work);
            r.sh(r.mfc1(reg::t3, r.let(18, truncated(z_single))), kStartZ, work);
            r.sh(r.li(reg::t4, kHarmful), kHarm, work);
            r.sb(r.lb(reg::t5, kHomeOwnerByte, sp), kOwner, work);
            r.sb(zero, kBlastFlag, work);
            const Single small = float_constant(r, 4, kBlastStartScale);
            r.swc1(small, kScaleX, record);
            r.swc1(small, kScaleY, record);
            r.swc1(small, kScaleZ, record);
            r.swc1(float_constant(r, 6, kBlastStartModelScale), kModelScale, work);
            block(r, routine, kNoBlock - 8);  // the jump and its delay slot end the block
            r.jump(kReturn, [&] { r.li(reg::v0, 1); });
        } else {
            // Without a work block the record goes back to free, as it was found.
            block(r, routine, kNoBlock);
            r.sw(zero, kStateOffset, record);
        }
        block(r, routine, kReturn);
    }
    r.reload(reg::ra, 36);
    r.reload(reg::s3, 32);
    r.reload(reg::s0, 28);
    r.ret([&] { r.release(kFrame); });
}
