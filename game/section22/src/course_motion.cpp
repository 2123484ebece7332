// The course motion. A player moves forward (down z) by 40 - lag a tick and up by a share of the
// same drive less a sink; between the floor 202 and the ceiling 842, a player whose height comes
// into the ground band 202-242 is out. Behind the goal platform's front at z -4725 there is no
// band: a player below its top 642 is held at the front, and one coming down onto it lands.
#include "game/section22/course_motion.h"

#include "game/section00/random_angles.h"
#include "game/section00/rumble.h"
#include "game/section00/sound_interface.h"
#include "game/section22/addresses.h"
#include "recorded.h"

using namespace game::section22;
namespace s0 = game::section00;

namespace section22_course_motion {

// The vertical step's share of the drive and its sink, by phase and mode word.
constexpr float kLateShare = 2.0f;
constexpr float kLateSink = 11.0f;
constexpr float kModeShare = 2.0f;
constexpr float kModeSink = 7.0f;
constexpr float kPlainShare = 4.0f;
constexpr float kPlainSink = 3.0f;

// rumble_start(i, a1, a2, a3): the landing's and the drop-out's.
struct Rumble {
    std::int32_t a1, a2, a3;
};
constexpr Rumble kLandingRumble{5, 3, 2};
constexpr Rumble kOutRumble{10, 8, 2};

constexpr float kRockReach = 6.0f;
constexpr float kRockStep = 0.3f;
constexpr float kHalfTurn = 180.0f;

// The frame of the course step: ra, the record, the object and the held-at-the-front flag; player
// i at the caller's a0 slot; the candidate height and depth spilled over the calls.
constexpr std::int32_t kFrame = 40;
constexpr std::int32_t kSavedPlayer = kFrame;
constexpr std::int32_t kDepthSpill = 16;
constexpr std::int32_t kHeightSpill = 20;
constexpr SavedRegister kSaved[] = {{reg::ra, 36}, {reg::s0, 32}, {reg::s1, 28}, {reg::s2, 24}};

void compare(RecordedRoutine& r) { r.nop(); }

// rumble_start(the saved player, ...), a3 in the delay slot.
void rumble(RecordedRoutine& r, const Rumble& kind) {
    r.lw(reg::a0, kSavedPlayer, r.gpr(reg::sp));
    r.li(reg::a1, kind.a1);
    r.li(reg::a2, kind.a2);
    r.call(s0::fn::velm_rumble_start, velm_rumble_start, CallFlag::dropped, [&] { r.li(reg::a3, kind.a3); });
}

}  // namespace section22_course_motion

void velm_s22_player_track_course(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_course_motion;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s22_player_track_course);
    constexpr std::uint32_t routine = fn::velm_s22_player_track_course;
    constexpr std::uint32_t kModeless = 0x78;
    constexpr std::uint32_t kLate = 0x8C;
    constexpr std::uint32_t kHave = 0xA0;
    constexpr std::uint32_t kZoneHeight = 0x134;
    constexpr std::uint32_t kNotCeilingInZone = 0x158;
    constexpr std::uint32_t kStand = 0x1A4;
    constexpr std::uint32_t kFloating = 0x1C0;
    constexpr std::uint32_t kZoneDepth = 0x1CC;
    constexpr std::uint32_t kNotBlocked = 0x1E8;
    constexpr std::uint32_t kOutside = 0x1FC;
    constexpr std::uint32_t kCeilingStore = 0x274;
    constexpr std::uint32_t kBand = 0x280;
    constexpr std::uint32_t kAbove = 0x300;
    constexpr std::uint32_t kFloorStore = 0x31C;
    constexpr std::uint32_t kDepth = 0x320;
    constexpr std::uint32_t kDepthStore = 0x324;
    constexpr std::uint32_t kCopies = 0x328;
    const Gpr zero = r.gpr(reg::zero);
    const Gpr sp = r.gpr(reg::sp);
    open_frame(r, kFrame, kSaved);
    r.sw(r.gpr(reg::a0), kSavedPlayer, sp);
    const Gpr object = r.let(reg::s1, moved(r.gpr(reg::a1)));
    const Gpr record = record_of(r, reg::s0, r.gpr(reg::a0));
    // The share h in f2 and the sink l in f16.
    const Gpr phase = r.lw(reg::t8, kPhase);
    const bool late = !(phase.s32() < kPhaseCoast);
    r.unreported_result(reg::at, late ? 0 : 1);  // slti at, t8, 3
    if (!r.branch(late, kLate)) {
        const Gpr mode = r.lw(reg::t9, kModeWord);
        if (!r.branch(mode.u32() == 0, kModeless)) {
            float_constant(r, 2, kModeShare);
            r.li(reg::at, std::bit_cast<std::int32_t>(kModeSink));
            r.jump(kHave, [&] { r.mtc1(r.gpr(reg::at), 16); });
        } else {
            float_constant(r, 2, kPlainShare);
            r.li(reg::at, std::bit_cast<std::int32_t>(kPlainSink));
            r.jump(kHave, [&] { r.mtc1(r.gpr(reg::at), 16); });
        }
    } else {
        float_constant(r, 2, kLateShare);
        float_constant(r, 16, kLateSink);
    }
    move_to_block(r, routine, kHave);
    const Single lag = r.lwc1(4, field(P::kLag), record);
    const Single standstill = float_constant(r, 6, 40.0f);
    const Single drive = r.let(8, standstill - lag);
    const Single shared = r.let(10, drive / r.single(2));
    const Single step = r.let(10, shared - r.single(16));
    const Single y = r.lwc1(12, kObjectY, object);
    const Single ny = r.let(18, y + step);
    const Single z = r.lwc1(14, kObjectZ, object);
    const Single nz = r.let(6, z - drive);
    r.swc1(ny, kHeightSpill, sp);
    r.swc1(nz, kDepthSpill, sp);
    const Gpr blocked = r.let(reg::s2, moved(zero));
    const Single front = float_constant(r, 4, kPlatformFront);
    compare(r);
    if (!r.branch(!(nz.value() < front.value()), kOutside)) {
        // The goal zone.
        const Gpr arriving = r.let(reg::t3, moved(zero));
        const Single top = float_constant(r, 10, kPlatformTop);
        compare(r);
        if (!r.branch(!(ny.value() < top.value()), kZoneHeight)) {
            const Single previous_y = r.lwc1(12, field(P::kY), record);
            compare(r);
            const bool from_above = top.value() <= previous_y.value();
            if (!r.branch(!from_above, kZoneHeight - 0x18)) {
                r.li(reg::t3, 1);
            }
            move_to_block(r, routine, kZoneHeight - 0x18);
            const Single previous_z = r.lwc1(14, field(P::kZ), record);
            compare(r);
            if (!r.branch(!(front.value() <= previous_z.value()), kZoneHeight)) {
                r.li(reg::s2, 1);
            }
        }
        move_to_block(r, routine, kZoneHeight);
        const Single ceiling = float_constant(r, 16, kCeiling);
        compare(r);
        if (!r.branch(!(ceiling.value() < ny.value()), kNotCeilingInZone)) {
            r.swc1(ceiling, kObjectY, object);
            r.jump(kZoneDepth);
        } else {
            move_to_block(r, routine, kNotCeilingInZone);
            if (!r.branch(arriving.u32() == 0, kFloating)) {
                const Gpr computer = r.lw(reg::t4, field(P::kComputer), record);
                if (!r.branch(computer.u32() != 0, kStand)) {
                    const Gpr landed = r.lw(reg::t5, field(P::kLanded), record);
                    if (!r.branch(landed.u32() != 0, kStand)) {
                        rumble(r, kLandingRumble);
                        r.sw(r.li(reg::t6, 1), field(P::kLanded), record);
                    }
                }
                move_to_block(r, routine, kStand);
                const Single platform = float_constant(r, 10, kPlatformTop);
                r.jump(kZoneDepth, [&] { r.swc1(platform, kObjectY, object); });
            } else {
                r.swc1(ny, kObjectY, object);
                r.sw(zero, field(P::kLanded), record);
            }
        }
        move_to_block(r, routine, kZoneDepth);
        if (!r.branch(blocked.u32() == 0, kNotBlocked)) {
            const Single held = float_constant(r, 4, kPlatformFront);
            r.jump(kCopies, [&] { r.swc1(held, kObjectZ, object); });
        } else {
            const Single depth = r.lwc1(6, kDepthSpill, sp);
            r.swc1(depth, kObjectZ, object);
            r.jump(kCopies);
        }
    } else {
        const Single ceiling = float_constant(r, 16, kCeiling);
        compare(r);
        if (!r.branch(!(ceiling.value() < ny.value()), kBand)) {
            move_to_block(r, routine, kCeilingStore);
            r.swc1(ceiling, kObjectY, object, kMotionTag);
            r.jump(kDepth);
        } else {
            const Single floor = float_constant(r, 10, kGroundBandLow);
            const Single band_top = float_constant(r, 12, kGroundBandHigh);
            compare(r);
            if (!r.branch(!(floor.value() <= ny.value()), kFloorStore)) {
                compare(r);
                if (!r.branch(!(ny.value() <= band_top.value()), kAbove)) {
                    r.swc1(ny, kObjectY, object);
                    r.sw(r.li(reg::t7, kOut), field(P::kState), record);
                    const Gpr burst = r.lw(reg::t8, field(P::kBurstStage), record);
                    if (!r.branch(burst.u32() != 0, kDepth)) {
                        r.sw(r.li(reg::t9, 1), field(P::kBurstStage), record);
                        const Gpr computer = r.lw(reg::t0, field(P::kComputer), record);
                        if (!r.branch(computer.u32() != 0, kDepth)) {
                            rumble(r, kOutRumble);
                            r.jump(kDepth);
                        }
                    }
                } else {
                    move_to_block(r, routine, kAbove);
                    r.swc1(ny, kObjectY, object);
                    r.jump(kDepth);
                }
            } else {
                r.swc1(floor, kObjectY, object, kMotionTag);
            }
        }
        move_to_block(r, routine, kDepth);
        const Single depth = r.lwc1(6, kDepthSpill, sp);
        move_to_block(r, routine, kDepthStore);
        r.swc1(depth, kObjectZ, object, kMotionTag);
    }
    // The position for the next tick's arrival and front tests.
    move_to_block(r, routine, kCopies);
    r.swc1(r.lwc1(4, kObjectX, object), field(P::kX), record, kCopyTag);
    r.swc1(r.lwc1(6, kObjectY, object), field(P::kY), record, kCopyTag);
    r.swc1(r.lwc1(8, kObjectZ, object), field(P::kZ), record, kCopyTag);
    close_frame(r, kFrame, kSaved);
}

// An out player rocks about x between -6 and 6 degrees by 0.3 a tick (around 180, clear of the
// wrap at 0); and the drive sound stops, whatever the state.
void velm_s22_player_turn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_course_motion;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s22_player_turn);
    constexpr std::uint32_t routine = fn::velm_s22_player_turn;
    constexpr std::uint32_t kDown = 0x90;
    constexpr std::uint32_t kFinal = 0xD8;
    constexpr std::uint32_t kRotationStore = 0xEC;
    constexpr std::uint32_t kReturn = 0x108;
    constexpr SavedRegister kTurnSaved[] = {{reg::ra, 28}, {reg::s0, 24}, {reg::s1, 20}};
    const Gpr zero = r.gpr(reg::zero);
    open_frame(r, 32, kTurnSaved);
    const Gpr object = r.let(reg::s1, moved(r.gpr(reg::a1)));
    const Gpr record = record_of(r, reg::s0, r.gpr(reg::a0));
    r.lwc1(12, kObjectRotationX, object);
    r.li(reg::at, std::bit_cast<std::int32_t>(kHalfTurn));
    r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped,
           [&] { r.mtc1(r.gpr(reg::at), 14); });
    const Gpr burst = r.lw(reg::t6, field(P::kBurstStage), record);
    if (!r.branch(burst.u32() == 0, kFinal)) {
        const Gpr rising = r.lw(reg::t7, field(P::kRockRising), record);
        if (!r.branch(rising.u32() == 0, kDown)) {
            r.let(12, moved(r.single(0)));
            r.li(reg::at, std::bit_cast<std::int32_t>(kRockStep));
            r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped,
                   [&] { r.mtc1(r.gpr(reg::at), 14); });
            const Single reach = float_constant(r, 4, kHalfTurn + kRockReach);
            compare(r);
            if (!r.branch(!(reach.value() < r.single(0).value()), kFinal)) {
                r.let(0, moved(reach));
                r.jump(kFinal, [&] { r.sw(zero, field(P::kRockRising), record); });
            }
        } else {
            r.let(12, moved(r.single(0)));
            r.li(reg::at, std::bit_cast<std::int32_t>(-kRockStep));
            r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped,
                   [&] { r.mtc1(r.gpr(reg::at), 14); });
            const Single reach = float_constant(r, 4, kHalfTurn - kRockReach);
            compare(r);
            if (!r.branch(!(r.single(0).value() < reach.value()), kFinal)) {
                r.let(0, moved(reach));
                r.sw(r.li(reg::t8, 1), field(P::kRockRising), record);
            }
        }
    }
    move_to_block(r, routine, kFinal);
    r.let(12, moved(r.single(0)));
    r.li(reg::at, std::bit_cast<std::int32_t>(kHalfTurn));
    r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped,
           [&] { r.mtc1(r.gpr(reg::at), 14); });
    move_to_block(r, routine, kRotationStore);
    r.swc1(r.single(0), kObjectRotationX, object, kAngleTag);
    const Gpr slot = r.lw(reg::a0, field(P::kSoundSlot), record);
    const Gpr none = r.li(reg::at, kNoSound);
    if (!r.branch(slot.u32() == none.u32(), kReturn)) {
        r.call(s0::fn::velm_sound_stop_channel, velm_sound_stop_channel, CallFlag::dropped,
               [&] { r.sw(none, field(P::kSoundSlot), record); });
    }
    move_to_block(r, routine, kReturn);
    close_frame(r, 32, kTurnSaved);
}
