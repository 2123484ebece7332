// A racer's driving steps. Drive builds while A is held, up to a top speed that depends on the
// race position (human players behind the leader may go a little faster); B builds a brake that is
// taken off the drive when released; above the slide threshold the heading lags behind the facing
// and is pulled back towards it. The products of the stick and the section's constants are worked
// in double precision and rounded to float once per formula; the literals are single.
#include "game/section21/driving.h"

#include "driving_steps.h"
#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/math.h"
#include "game/section00/random_angles.h"
#include "game/section00/sound_interface.h"
#include "game/section21/addresses.h"
#include "game/section21/race_state.h"
#include "osemu/os_records.h"
#include "runtime/fatal.h"

using namespace game::section21;
namespace s0 = game::section00;

namespace driving {

using P = velm_s21_player;

// The section's double constants.
constexpr std::uint32_t kHeadingToRadians = 0x801CC798;
constexpr std::uint32_t kSteepRoadStick = 0x801CC7A0;
constexpr std::uint32_t kSteepOffRoadStick = 0x801CC7A8;
constexpr std::uint32_t kWallsSteerStick = 0x801CC7B0;
constexpr std::uint32_t kWallsOffRoadTurnStick = 0x801CC7B8;
constexpr std::uint32_t kSteerStick = 0x801CC7C0;
constexpr std::uint32_t kRoadTurnBelow60 = 0x801CC7C8;
constexpr std::uint32_t kRoadTurnFrom90 = 0x801CC7D0;
constexpr std::uint32_t kRoadTurnBelow90 = 0x801CC7D8;
constexpr std::uint32_t kOffRoadTurnBelow60 = 0x801CC7E0;
constexpr std::uint32_t kOffRoadTurnFrom90 = 0x801CC7E8;
constexpr std::uint32_t kOffRoadTurnBelow90 = 0x801CC7F0;
constexpr std::uint32_t kCounterSteerStick = 0x801CC7F8;
constexpr std::uint32_t kDriftBrakeRoad = 0x801CC800;
constexpr std::uint32_t kDriftBrakeOffRoad = 0x801CC808;
constexpr std::uint32_t kDriftRoadBelow60 = 0x801CC810;
constexpr std::uint32_t kDriftRoadFrom60 = 0x801CC818;
constexpr std::uint32_t kDriftOffRoadBelow60 = 0x801CC820;
constexpr std::uint32_t kDriftOffRoadFrom60 = 0x801CC828;
constexpr std::uint32_t kFollowRoadBelow60 = 0x801CC830;
constexpr std::uint32_t kFollowRoadFrom60 = 0x801CC838;
constexpr std::uint32_t kFollowOffRoadBelow60 = 0x801CC840;
constexpr std::uint32_t kFollowOffRoadFrom60 = 0x801CC848;
constexpr std::uint32_t kPullComputer = 0x801CC850;
constexpr std::uint32_t kPullHuman = 0x801CC858;
constexpr std::uint32_t kBoostJumps = 0x801CC860;
constexpr std::uint32_t kRoadDriveUp = 0x801CC878;
constexpr std::uint32_t kSecondPlaceThreshold = 0x801CC880;
constexpr std::uint32_t kThirdPlaceThreshold = 0x801CC888;
constexpr std::uint32_t kFourthPlaceThreshold = 0x801CC890;
constexpr std::uint32_t kOffRoadSlowHuman = 0x801CC898;
constexpr std::uint32_t kOffRoadSlowComputer = 0x801CC8A0;
constexpr std::uint32_t kOffRoadDriveUp = 0x801CC8A8;
constexpr std::uint32_t kRoadStopBelow = 0x801CC8B0;
constexpr std::uint32_t kRoadCoast = 0x801CC8B8;
constexpr std::uint32_t kOffRoadStopBelow = 0x801CC8C0;
constexpr std::uint32_t kOffRoadCoast = 0x801CC8C8;
constexpr std::uint32_t kRoadBrakeUp = 0x801CC8D0;
constexpr std::uint32_t kOffRoadBrakeUp = 0x801CC8D8;
constexpr std::uint32_t kSlideOfBrake = 0x801CC8E0;
constexpr std::uint32_t kSlideOfDrive = 0x801CC8E8;

constexpr std::uint32_t kFacing = 0x10;  // the body's rotation about y
constexpr unsigned kRoad = reg::at;      // holds the road's attribute for a compare

// A stick value of this size or less is centred; beyond the limit it counts as the limit.
constexpr std::int32_t kStickDeadZone = 10;
constexpr std::int32_t kStickLimit = 60;

constexpr std::uint32_t kBrakeSound = 263;
constexpr std::uint32_t kBrakeLevel = 64;
constexpr std::int16_t kSteerTimerTicks = 10;

Gpr road(RecordedRoutine& r) { return r.lui(kRoad, velm_s21_road_surface); }

}  // namespace driving

using namespace driving;

// ---- the turn measures -------------------------------------------------------------------------

namespace turn_side_blocks {
constexpr std::uint32_t kMinus = 0x78;
constexpr std::uint32_t kZero = 0x80;
constexpr std::uint32_t kDone = 0x84;
constexpr std::int32_t kFrame = 24;
}  // namespace turn_side_blocks

void velm_s21_turn_side(std::uint8_t* rdram, guest_context* ctx) {
    using namespace turn_side_blocks;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s21_turn_side);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    const Gpr record = player_record_of(r, reg::v0, r.gpr(reg::a0));
    const Single heading = r.lwc1(4, P::kHeading, record);
    r.lwc1(12, kFacing, r.gpr(reg::a1));
    r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped, [&] { r.let(14, -heading); });
    const float d = r.single(0).value();
    r.mtc1(r.gpr(reg::zero), 6);
    bool no_side = r.branch(d < 0.0f, kZero);
    if (!no_side) {
        float_literal(r, 8, 360.0f);
        no_side = r.branch(360.0f < d, kZero);
        if (!no_side) {
            float_literal(r, 10, 180.0f);
            if (!r.branch(!(d < 180.0f), kMinus)) {
                r.jump(kDone, [&] { r.li(reg::v0, 1); });
            } else {
                r.jump(kDone, [&] { r.li(reg::v0, -1); });
            }
        }
    }
    if (no_side) {
        r.let(reg::v0, moved(r.gpr(reg::zero)));
    }
    r.at(kDone);
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kFrame); });
}

namespace turn_gap_blocks {
constexpr std::uint32_t kWrapPlus = 0x68;
constexpr std::uint32_t kMinusSide = 0x7C;
constexpr std::uint32_t kWrapMinus = 0x9C;
constexpr std::uint32_t kNoSide = 0xB0;
constexpr std::uint32_t kDone = 0xB4;
constexpr std::int32_t kFrame = 32;
}  // namespace turn_gap_blocks

void velm_s21_turn_gap(std::uint8_t* rdram, guest_context* ctx) {
    using namespace turn_gap_blocks;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s21_turn_gap);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    r.save(reg::a0, 24);
    r.save(reg::a1, 28);
    r.call(fn::velm_s21_turn_side, velm_s21_turn_side, CallFlag::kept);
    const Gpr n = r.lw(reg::a0, 24, r.gpr(reg::sp));
    const Gpr body = r.lw(reg::a1, 28, r.gpr(reg::sp));
    const Gpr record = player_record_of(r, reg::t8, n);
    const Single heading = r.lwc1(4, P::kHeading, record);
    const Single facing = r.lwc1(6, kFacing, body);
    const Gpr side = r.gpr(reg::v0);
    const Gpr plus = r.li(reg::at, 1);
    if (!r.branch(side.u32() != plus.u32(), kMinusSide)) {
        if (!r.branch(!(heading.value() <= facing.value()), kWrapPlus)) {
            r.jump(kDone, [&] { r.let(0, facing - heading); });
        } else {
            const Single full = float_literal(r, 8, 360.0f, reg::t9);
            const Single around = r.let(10, facing + full);
            r.jump(kDone, [&] { r.let(0, around - heading); });
        }
    } else {
        const Gpr minus = r.li(reg::at, -1);
        if (!r.branch(side.u32() != minus.u32(), kNoSide)) {
            if (!r.branch(!(facing.value() < heading.value()), kWrapMinus)) {
                r.jump(kDone, [&] { r.let(0, heading - facing); });
            } else {
                const Single full = float_literal(r, 8, 360.0f, reg::t9);
                const Single around = r.let(10, heading + full);
                r.jump(kDone, [&] { r.let(0, around - facing); });
            }
        } else {
            r.mtc1(r.gpr(reg::zero), 0);
        }
    }
    r.at(kDone);
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kFrame); });
}

// ---- the thrust and slide vectors --------------------------------------------------------------

namespace thrust_vector_sites {
constexpr std::uint32_t kThrustX = 0x801C675C;
constexpr std::uint32_t kThrustZ = 0x801C677C;
constexpr std::uint32_t kSlideX = 0x801C679C;
constexpr std::uint32_t kSlideZ = 0x801C67B0;
constexpr std::int32_t kFrame = 40;
}  // namespace thrust_vector_sites

namespace driving {
// r = (float)(heading x the factor in f22), afresh before each call; the call's result in f0.
void angle_call(RecordedRoutine& r, const Gpr& record, std::uint32_t callee, guest_func function) {
    const Single heading = r.lwc1(4, P::kHeading, record);
    const Double wide = r.let(6, to_double(heading));
    const Double product = r.let(8, wide * r.dbl(22));
    r.call(callee, function, CallFlag::dropped, [&] { r.let(12, to_single(product)); });
}
}  // namespace driving

void velm_s21_player_thrust_vectors(std::uint8_t* rdram, guest_context* ctx) {
    using namespace thrust_vector_sites;
    const std::uint32_t routine = fn::velm_s21_player_thrust_vectors;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    r.frame(kFrame);
    r.save(reg::ra, 36);
    r.save(reg::s0, 32);
    r.sdc1(r.dbl(20), 24, r.gpr(reg::sp));
    r.sdc1(r.dbl(22), 16, r.gpr(reg::sp));
    const Gpr record = player_record_of(r, reg::s0, r.gpr(reg::a0));
    r.ldc1(22, kHeadingToRadians);
    angle_call(r, record, s0::fn::velm_sinf, velm_sinf);
    const Single sine = r.let(20, moved(r.single(0)));
    const Single thrust = r.lwc1(10, P::kThrust, record);
    const Single thrust_x = r.let(16, thrust * sine);
    store_site(r, routine, kThrustX);
    r.swc1(thrust_x, P::kThrustX, record, {3});
    angle_call(r, record, s0::fn::velm_cosf, velm_cosf);
    const Single thrust_again = r.lwc1(10, P::kThrust, record);
    const Single thrust_z = r.let(16, thrust_again * r.single(0));
    r.swc1(thrust_z, P::kThrustZ, record, {3});
    const Single slide = r.lwc1(18, P::kSlide, record);
    const Single slide_x = r.let(4, slide * sine);
    r.reload(reg::ra, 36);
    r.ldc1(22, 16, r.gpr(reg::sp));
    store_site(r, routine, kSlideX);
    r.swc1(slide_x, P::kSlideX, record, {3});
    const Single slide_z = r.let(8, slide * r.single(0));
    r.ldc1(20, 24, r.gpr(reg::sp));
    store_site(r, routine, kSlideZ);
    r.swc1(slide_z, P::kSlideZ, record, {3});
    r.reload(reg::s0, 32);
    r.ret([&] { r.release(kFrame); });
}

// ---- stick, slide and brake --------------------------------------------------------------------

namespace stick_shape_blocks {
constexpr std::uint32_t kNotSmall = 0x30;
constexpr std::uint32_t kNotAbove = 0x48;
constexpr std::uint32_t kDone = 0x5C;
}  // namespace stick_shape_blocks

void velm_s21_stick_shape(std::uint8_t* rdram, guest_context* ctx) {
    using namespace stick_shape_blocks;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s21_stick_shape);
    const Gpr zero = r.gpr(reg::zero);
    Gpr entry = r.lui(reg::t6, mips::high(s0::kPadStickX));
    entry = entry + r.gpr(reg::a0);
    const std::int32_t low = mips::low(s0::kPadStickX);
    const Gpr stick = r.lb(reg::t7, low, entry);
    const std::int32_t v = stick.s32();
    const bool small = v >= -kStickDeadZone && v <= kStickDeadZone;
    r.unreported_result(reg::at, v < -kStickDeadZone ? 1 : 0);
    if (!r.branch(v < -kStickDeadZone, kNotSmall)) {
        r.unreported_result(reg::at, v < kStickDeadZone + 1 ? 1 : 0);
        if (!r.branch(!small, kNotSmall)) {
            r.sb(zero, low, entry);
            r.jump(kDone);
        }
    }
    if (!small) {
        r.at(kNotSmall);
        r.unreported_result(reg::at, v < kStickLimit + 1 ? 1 : 0);
        if (!r.branch(v <= kStickLimit, kNotAbove)) {
            const Gpr limit = r.li(reg::t8, kStickLimit);
            r.jump(kDone, [&] { r.sb(limit, low, entry); });
        } else {
            r.unreported_result(reg::at, v < -kStickLimit ? 1 : 0);
            if (!r.branch(v >= -kStickLimit, kDone)) {
                r.sb(r.li(reg::t9, -kStickLimit), low, entry);
            }
        }
    }
    r.at(kDone);
    r.ret();
}

namespace slide_blocks {
constexpr std::uint32_t kNoBrake = 0x5C;
constexpr std::uint32_t kSlideZero = 0x801C7764;
constexpr std::uint32_t kReturn = 0x70;
constexpr std::uint32_t kFromDrive = 0x78;
}  // namespace slide_blocks

void velm_s21_player_slide(std::uint8_t* rdram, guest_context* ctx) {
    using namespace slide_blocks;
    const std::uint32_t routine = fn::velm_s21_player_slide;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr record = player_record_of(r, reg::v0, r.gpr(reg::a0));
    const Single brake_sq = r.lwc1(4, P::kBrakeSq, record);
    const Single zero = r.mtc1(r.gpr(reg::zero), 6);
    if (!r.branch(brake_sq.value() == 0.0f, kNoBrake)) {
        const Gpr timer = r.lh(reg::t8, P::kSteerTimer, record);
        if (r.branch(timer.u32() != 0, kReturn)) {
            r.ret();
            return;
        }
        const Double factor = r.ldc1(8, kSlideOfBrake);
        const Double wide = r.let(10, to_double(brake_sq));
        const Double slide = r.let(16, wide * factor);
        const Single narrow = r.let(18, to_single(slide));
        r.ret([&] { r.swc1(narrow, P::kSlide, record); });
        return;
    }
    const Single drive_sq = r.lwc1(4, P::kDriveSq, record);
    if (!r.branch(drive_sq.value() != 0.0f, kFromDrive)) {
        store_site(r, routine, kSlideZero);
        r.swc1(zero, P::kSlide, record, {1});
        r.ret();
        return;
    }
    const Double factor = r.ldc1(8, kSlideOfDrive);
    const Double wide = r.let(10, to_double(drive_sq));
    const Double slide = r.let(16, wide * factor);
    const Single narrow = r.let(18, to_single(slide));
    r.ret([&] { r.swc1(narrow, P::kSlide, record); });
}

namespace brake_blocks {
constexpr std::uint32_t kHeld = 0x90;
constexpr std::uint32_t kRoadBrake = 0x801C7624;
constexpr std::uint32_t kRoadBrakeSq = 0x801C7630;
constexpr std::uint32_t kOffRoad = 0xF0;
constexpr std::uint32_t kOffRoadBrake = 0x801C7674;
constexpr std::uint32_t kOffRoadBrakeSq = 0x801C7680;
constexpr std::uint32_t kReleased = 0x140;
constexpr std::uint32_t kReleasedDrive = 0x801C76C8;
constexpr std::uint32_t kReleasedDriveSq = 0x801C76D8;
constexpr std::uint32_t kClear = 0x178;
constexpr std::uint32_t kReturn = 0x184;
constexpr std::int32_t kFrame = 32;

// brake += the constant; brake_sq = brake squared; capped at `cap_sq` and `cap`.
void build_brake(RecordedRoutine& r, const Gpr& record, std::uint32_t up, float cap_sq, float cap,
                 std::uint32_t brake_site, std::uint32_t brake_sq_site) {
    const std::uint32_t routine = fn::velm_s21_player_brake;
    const Single brake = r.lwc1(4, P::kBrake, record);
    const Double step = r.ldc1(6, up);
    const Double wide = r.let(8, to_double(brake));
    const Double sum = r.let(10, wide + step);
    const Single built = r.let(16, to_single(sum));
    const Single limit_sq = float_literal(r, 18, cap_sq);
    store_site(r, routine, brake_site);
    r.swc1(built, P::kBrake, record, {1});
    const Single squared = r.let(4, built * built);
    store_site(r, routine, brake_sq_site);
    r.swc1(squared, P::kBrakeSq, record, {3});
    if (!r.branch(!(limit_sq.value() <= squared.value()), kReturn)) {
        r.swc1(limit_sq, P::kBrakeSq, record);
        const Single limit = float_literal(r, 6, cap);
        r.jump(kReturn, [&] { r.swc1(limit, P::kBrake, record); });
    }
}
}  // namespace brake_blocks

void velm_s21_player_brake(std::uint8_t* rdram, guest_context* ctx) {
    using namespace brake_blocks;
    const std::uint32_t routine = fn::velm_s21_player_brake;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    r.save(reg::s0, 16);
    const Gpr record = player_record_of(r, reg::s0, r.gpr(reg::a0));
    const Gpr held = held_buttons(r, reg::t8, reg::t9, r.gpr(reg::a0));
    const Gpr pressed = r.unreported_result(reg::t0, held.u32() & osemu::kContButtonB);
    if (!r.branch(pressed.u32() == 0, kReleased)) {
        const Gpr braking = r.lh(reg::t1, P::kBraking, record);
        if (!r.branch(braking.u32() != 0, kHeld)) {
            r.sh(r.li(reg::t2, 1), P::kBraking, record);
            r.sh(r.li(reg::t3, kSteerTimerTicks), P::kSteerTimer, record);
            const Gpr phase = r.lh(reg::t4, kPhase);
            const Gpr race = r.li(reg::at, kPhaseRace);
            if (!r.branch(phase.u32() != race.u32(), kHeld)) {
                r.li(reg::a0, static_cast<std::int32_t>(kBrakeSound));
                r.call(s0::fn::velm_sound_play_effect, velm_sound_play_effect, CallFlag::dropped,
                       [&] { r.li(reg::a1, kRestartSound); });
                r.let(reg::a0, moved(r.gpr(reg::v0)));
                r.jal(s0::fn::velm_sound_set_channel_param, velm_sound_set_channel_param,
                      [&] { r.li(reg::a1, kBrakeLevel); });
            }
        }
        r.at(kHeld);
        r.call_hook(s0::fn::velm_sound_set_channel_param, CallFlag::dropped);
        const Gpr surface = r.lw(reg::t5, P::kSurface, record);
        if (!r.branch(surface.u32() != road(r).u32(), kOffRoad)) {
            build_brake(r, record, kRoadBrakeUp, 49.0f, 7.0f, kRoadBrake, kRoadBrakeSq);
        } else {
            r.at(kOffRoad);
            build_brake(r, record, kOffRoadBrakeUp, 36.0f, 6.0f, kOffRoadBrake, kOffRoadBrakeSq);
        }
    } else {
        r.at(kReleased);
        const Gpr braking = r.lh(reg::t6, P::kBraking, record);
        const Gpr one = r.li(reg::at, 1);
        Single drive = r.single(4);
        const bool was_braking = !r.branch(braking.u32() != one.u32(), kClear, [&] { r.lwc1(4, P::kDrive, record); });
        if (was_braking) {
            const Single brake = r.lwc1(6, P::kBrake, record);
            Single left = r.let(8, drive - brake);
            const Single none = r.mtc1(zero, 10);
            r.branch_likely(left.value() <= 0.0f, kReleasedDrive - routine, [&] { left = moved(none); });
            store_site(r, routine, kReleasedDrive);
            r.swc1(left, P::kDrive, record, {1});
            const Single squared = r.let(16, left * left);
            store_site(r, routine, kReleasedDriveSq);
            r.swc1(squared, P::kDriveSq, record, {3});
        }
        r.at(kClear);
        r.sw(zero, P::kBrakeSq, record);
        r.sw(zero, P::kBrake, record);
        r.sh(zero, P::kBraking, record);
    }
    r.at(kReturn);
    r.reload(reg::ra, 20);
    r.reload(reg::s0, 16);
    r.ret([&] { r.release(kFrame); });
}

// ---- the throttle ------------------------------------------------------------------------------

namespace throttle_blocks {
constexpr std::uint32_t kHumanCharge = 0x6C;
constexpr std::uint32_t kNoA = 0x90;
constexpr std::uint32_t kStoreCharge = 0xA0;
constexpr std::uint32_t kBoost = 0xA4;
constexpr std::uint32_t kBoostCases = 0xE8;
constexpr std::uint32_t kBoostCaseSize = 0xC;
constexpr std::uint32_t kSetBoost = 0x120;
constexpr std::uint32_t kNoBoost = 0x124;
constexpr std::uint32_t kThrottle = 0x128;
constexpr std::uint32_t kRoadDrive = 0x801C72D4;
constexpr std::uint32_t kRoadDriveSq = 0x801C72DC;
constexpr std::uint32_t kHumanPosition3 = 0x1C8;
constexpr std::uint32_t kHumanPosition4 = 0x1F8;
constexpr std::uint32_t kHumanCap = 0x218;
constexpr std::uint32_t kLeaderCap = 0x234;
constexpr std::uint32_t kOffRoad = 0x2D4;
constexpr std::uint32_t kHumanSlow = 0x2F8;
constexpr std::uint32_t kOffRoadSlowDrive = 0x801C7478;
constexpr std::uint32_t kOffRoadUp = 0x314;
constexpr std::uint32_t kOffRoadUpDrive = 0x801C74A0;
constexpr std::uint32_t kOffRoadUpDriveSq = 0x801C74AC;
constexpr std::uint32_t kCoast = 0x364;
constexpr std::uint32_t kCoastOffRoad = 0x380;
constexpr std::uint32_t kCoastTest = 0x388;
constexpr std::uint32_t kCoastDown = 0x3A8;
constexpr std::uint32_t kCoastDrive = 0x801C7548;
constexpr std::uint32_t kCoastDriveSq = 0x801C754C;
constexpr std::uint32_t kDone = 0x3E0;
constexpr std::int32_t kFrame = 32;

constexpr std::int32_t kComputerChargeRange = 15;
constexpr std::int32_t kComputerChargeBase = 15;
constexpr std::int32_t kChargeLossWithoutA = 5;
constexpr std::int32_t kFirstBoostCharge = 18;
constexpr float kBoostDrive[] = {3.0f, 4.0f, 5.0f, 4.0f, 3.0f};

// The higher top speeds of human players in positions 2, 3 and 4.
struct HumanCap {
    std::uint32_t block;
    std::uint32_t threshold;
    float drive_sq;
    float drive;
};
constexpr HumanCap kHumanCaps[] = {{0x198, kSecondPlaceThreshold, 51.84f, 7.2f},
                                   {kHumanPosition3, kThirdPlaceThreshold, 54.76f, 7.4f},
                                   {kHumanPosition4, kFourthPlaceThreshold, 57.76f, 7.6f}};

// drive_sq >= the limit (f6 with f4 the threshold as a double, or the single 49.0): drive_sq and
// drive take the cap.
void cap(RecordedRoutine& r, const Gpr& record, bool reached, const Single& cap_sq, const Single& cap_drive) {
    if (!r.branch(!reached, kDone)) {
        r.swc1(cap_sq, P::kDriveSq, record);
        r.jump(kDone, [&] { r.swc1(cap_drive, P::kDrive, record); });
    }
}
}  // namespace throttle_blocks

void velm_s21_mini_801C7170(std::uint8_t* rdram, guest_context* ctx) {
    using namespace throttle_blocks;
    const std::uint32_t routine = fn::velm_s21_mini_801C7170;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    r.save(reg::s0, 16);
    r.save(reg::s1, 24);
    const Gpr n = r.let(reg::s1, moved(r.gpr(reg::a0)));
    const Gpr record = player_record_of(r, reg::s0, n);

    // The start charge, before the race.
    const Gpr phase = r.lh(reg::t8, kPhase);
    if (!r.branch(phase.s32() >= kPhaseRace, kBoost)) {
        const Gpr computer = r.lh(reg::t0, P::kComputer, record);
        if (!r.branch(computer.u32() == 0, kHumanCharge)) {
            r.li(reg::a0, kComputerChargeRange);
            r.call(s0::fn::velm_random_below, velm_random_below, CallFlag::dropped);
            const Gpr charge = r.let(reg::t1, r.gpr(reg::v0) + kComputerChargeBase);
            r.jump(kBoost, [&] { r.sw(charge, P::kStartCharge, record); });
        } else {
            r.at(kHumanCharge);
            const Gpr held = held_buttons(r, reg::t2, reg::t3, n);
            Gpr charge = r.gpr(reg::t4);
            if (!r.branch((held.u32() & osemu::kContButtonA) == 0, kNoA,
                          [&] { r.lw(reg::t4, P::kStartCharge, record); })) {
                const Gpr more = r.let(reg::t5, charge + 1);
                r.jump(kBoost, [&] { r.sw(more, P::kStartCharge, record); });
            } else {
                r.at(kNoA);
                Gpr less = r.let(reg::t5, charge - kChargeLossWithoutA);
                if (!r.branch(less.s32() >= 0, kStoreCharge)) {
                    less = moved(zero);
                }
                r.at(kStoreCharge);
                r.sw(less, P::kStartCharge, record);
            }
        }
    }

    // The start boost, on the race's first tick.
    r.at(kBoost);
    const Gpr phase_now = r.lh(reg::t6, kPhase);
    const Gpr race = r.li(reg::at, kPhaseRace);
    if (!r.branch(phase_now.u32() != race.u32(), kThrottle)) {
        const Gpr charge = r.lw(reg::t7, P::kStartCharge, record);
        if (!r.branch(charge.s32() <= 0, kThrottle)) {
            const Gpr index = r.let(reg::t8, charge - kFirstBoostCharge);
            const std::uint32_t boost = index.u32();
            r.unreported_result(reg::t9, boost < 5 ? 1 : 0);
            if (!r.branch(boost >= 5, kNoBoost)) {
                const Gpr offset = r.let(reg::t8, index << 2);
                Gpr entry = r.lui(reg::at, mips::high(kBoostJumps));
                entry = entry + offset;
                r.lw(reg::t8, mips::low(kBoostJumps), entry);
                // jr t8: the table's targets are compiled in.
                if (boost >= 5) {
                    switch_error("velm_s21_mini_801C7170", routine, kBoostJumps);
                }
                const std::uint32_t block = kBoostCases + kBoostCaseSize * boost;
                r.branch(true, block);
                const Gpr bits = r.lui(reg::at, std::bit_cast<std::uint32_t>(kBoostDrive[boost]));
                if (boost + 1 < 5) {
                    r.jump(kSetBoost, [&] { r.mtc1(bits, 4); });
                } else {
                    r.mtc1(bits, 4);
                }
                r.at(kSetBoost);
                r.swc1(r.single(4), P::kDrive, record);
            }
            r.at(kNoBoost);
            r.sw(zero, P::kStartCharge, record);
        }
    }

    // A held: drive builds; without A the car coasts.
    r.at(kThrottle);
    const Gpr held = held_buttons(r, reg::t9, reg::t0, n);
    if (!r.branch((held.u32() & osemu::kContButtonA) == 0, kCoast)) {
        const Gpr surface = r.lw(reg::t1, P::kSurface, record);
        const Single drive = r.single(4);
        if (!r.branch(surface.u32() != road(r).u32(), kOffRoad, [&] { r.lwc1(4, P::kDrive, record); })) {
            const Double step = r.ldc1(6, kRoadDriveUp);
            const Double wide = r.let(8, to_double(drive));
            const Double sum = r.let(10, wide + step);
            const Single built = r.let(16, to_single(sum));
            store_site(r, routine, kRoadDrive);
            r.swc1(built, P::kDrive, record, {1});
            const Single squared = r.let(18, built * built);
            store_site(r, routine, kRoadDriveSq);
            r.swc1(squared, P::kDriveSq, record, {3});

            // The top speed by position.
            const Gpr position = r.lh(reg::t2, P::kPosition, record);
            const Gpr first = r.li(reg::t9, 1);
            bool leader = r.branch(position.u32() == first.u32(), kLeaderCap);
            if (!leader) {
                const Gpr behind = r.let(reg::t3, position - 2);
                if (!r.branch(behind.u32() >= 3, kDone)) {
                    const Gpr computer = r.lh(reg::t4, P::kComputer, record);
                    leader = r.branch(computer.u32() != 0, kLeaderCap);
                    if (!leader) {
                        const HumanCap* chosen = nullptr;
                        for (const HumanCap& human : kHumanCaps) {
                            r.at(human.block);
                            const bool last = &human == &kHumanCaps[2];
                            const std::int32_t place = static_cast<std::int32_t>(&human - kHumanCaps) + 2;
                            if (!last) {
                                const Gpr this_place = r.li(reg::t9, place);
                                const std::uint32_t next = (&human + 1)->block;
                                if (r.branch(position.u32() != this_place.u32(), next)) {
                                    continue;
                                }
                            }
                            r.ldc1(4, human.threshold);
                            float_literal(r, 6, human.drive_sq);
                            const Gpr bits = r.lui(reg::at, std::bit_cast<std::uint32_t>(human.drive));
                            r.unreported_result(reg::at, std::bit_cast<std::uint32_t>(human.drive));
                            if (!last) {
                                r.jump(kHumanCap, [&] { r.mtc1(bits, 8); });
                            } else {
                                r.mtc1(bits, 8);
                            }
                            chosen = &human;
                            break;
                        }
                        (void)chosen;
                        r.at(kHumanCap);
                        const Single drive_sq = r.lwc1(10, P::kDriveSq, record);
                        const Double wide_sq = r.let(16, to_double(drive_sq));
                        cap(r, record, r.dbl(4).value() <= wide_sq.value(), r.single(6), r.single(8));
                    }
                }
            }
            if (leader) {
                r.at(kLeaderCap);
                const Single drive_sq = r.lwc1(10, P::kDriveSq, record);
                const Single limit_sq = float_literal(r, 4, 49.0f);
                if (!r.branch(!(limit_sq.value() <= drive_sq.value()), kDone)) {
                    r.swc1(limit_sq, P::kDriveSq, record);
                    const Single limit = float_literal(r, 6, 7.0f);
                    r.jump(kDone, [&] { r.swc1(limit, P::kDrive, record); });
                }
            }
        } else {
            r.at(kOffRoad);
            const Single fast = float_literal(r, 6, 5.0f);
            if (!r.branch(!(fast.value() < drive.value()), kOffRoadUp)) {
                // Too fast for the rough: the car slows even with A held; drive_sq keeps its value.
                const Gpr computer = r.lh(reg::t5, P::kComputer, record);
                r.lui(reg::at, mips::high(kOffRoadSlowHuman));
                const std::int32_t human_low = mips::low(kOffRoadSlowHuman);
                if (!r.branch(computer.u32() == 0, kHumanSlow, [&] { r.ldc1(8, human_low, r.gpr(reg::at)); })) {
                    r.ldc1(8, mips::low(kOffRoadSlowComputer), r.gpr(reg::at));
                }
                r.at(kHumanSlow);
                const Double wide = r.let(10, to_double(drive));
                const Double less = r.let(16, wide - r.dbl(8));
                const Single slowed = r.let(18, to_single(less));
                store_site(r, routine, kOffRoadSlowDrive);
                r.swc1(slowed, P::kDrive, record, {1});
                r.jump(kDone);
            } else {
                r.at(kOffRoadUp);
                const Double step = r.ldc1(8, kOffRoadDriveUp);
                const Double wide = r.let(10, to_double(drive));
                const Double sum = r.let(16, wide + step);
                const Single built = r.let(18, to_single(sum));
                store_site(r, routine, kOffRoadUpDrive);
                r.swc1(built, P::kDrive, record, {1});
                const Single squared = r.let(4, built * built);
                store_site(r, routine, kOffRoadUpDriveSq);
                r.swc1(squared, P::kDriveSq, record, {3});
                const Single limit_sq = float_literal(r, 6, 25.0f);
                if (!r.branch(!(limit_sq.value() <= squared.value()), kDone)) {
                    r.swc1(limit_sq, P::kDriveSq, record);
                    const Single limit = float_literal(r, 8, 5.0f);
                    r.jump(kDone, [&] { r.swc1(limit, P::kDrive, record); });
                }
            }
        }
    } else {
        r.at(kCoast);
        const Gpr surface = r.lw(reg::t6, P::kSurface, record);
        const Gpr constants = r.gpr(reg::at);
        if (!r.branch(surface.u32() != road(r).u32(), kCoastOffRoad,
                      [&] { r.lui(reg::at, mips::high(kRoadStopBelow)); })) {
            r.ldc1(4, mips::low(kRoadStopBelow), constants);
            r.jump(kCoastTest, [&] { r.ldc1(6, mips::low(kRoadCoast), constants); });
        } else {
            r.ldc1(4, mips::low(kOffRoadStopBelow), constants);
            r.ldc1(6, mips::low(kOffRoadCoast), constants);
        }
        r.at(kCoastTest);
        const Single drive_sq = r.lwc1(8, P::kDriveSq, record);
        const Double wide_sq = r.let(10, to_double(drive_sq));
        if (!r.branch(!(wide_sq.value() <= r.dbl(4).value()), kCoastDown)) {
            const Single none = r.mtc1(zero, 16);
            r.swc1(none, P::kDriveSq, record);
            r.jump(kDone, [&] { r.swc1(none, P::kDrive, record); });
        } else {
            r.at(kCoastDown);
            const Single drive = r.lwc1(18, P::kDrive, record);
            const Double wide = r.let(8, to_double(drive));
            const Double less = r.let(10, wide - r.dbl(6));
            const Single slowed = r.let(16, to_single(less));
            const Single squared = r.let(18, slowed * slowed);
            store_site(r, routine, kCoastDrive);
            r.swc1(slowed, P::kDrive, record, {1});
            store_site(r, routine, kCoastDriveSq);
            r.swc1(squared, P::kDriveSq, record, {3});
        }
    }
    r.at(kDone);
    r.reload(reg::ra, 20);
    r.reload(reg::s0, 16);
    r.reload(reg::s1, 24);
    r.ret([&] { r.release(kFrame); });
}

// ---- the steering ------------------------------------------------------------------------------

namespace steer_blocks {
constexpr std::uint32_t kDriveAfterTurnLoss = 0x801C69C4;
constexpr std::uint32_t kNoTurnLoss = 0x84;
constexpr std::uint32_t kSquare = 0xA0;
constexpr std::uint32_t kDriveSq = 0x801C69FC;
constexpr std::uint32_t kThrust = 0x801C6A08;
constexpr std::uint32_t kMoving = 0xEC;
constexpr std::uint32_t kSteepOffRoad = 0x1F4;
constexpr std::uint32_t kHumanLimit = 0x15C;
constexpr std::uint32_t kNotAbove = 0x174;
constexpr std::uint32_t kLimited = 0x180;
constexpr std::uint32_t kSteepTurn = 0x210;
constexpr std::uint32_t kSteepFacing = 0x801C6B60;
constexpr std::uint32_t kSteepHeading = 0x801C6B6C;
constexpr std::uint32_t kFlatCourses = 0x234;
constexpr std::uint32_t kRoadFrom60 = 0x2B0;
constexpr std::uint32_t kRoadFrom90 = 0x2C8;
constexpr std::uint32_t kOffRoadFactor = 0x2D0;
constexpr std::uint32_t kOffRoadFrom60 = 0x2E8;
constexpr std::uint32_t kOffRoadFrom90 = 0x300;
constexpr std::uint32_t kApplyFactor = 0x304;
constexpr std::uint32_t kManyWalls = 0x318;
constexpr std::uint32_t kDrifting = 0x360;
constexpr std::uint32_t kDriftNoBrake = 0x380;
constexpr std::uint32_t kDriftOffRoad = 0x3A4;
constexpr std::uint32_t kFlatTurn = 0x3C8;
constexpr std::uint32_t kFlatFacing = 0x801C6D18;
constexpr std::uint32_t kSliding = 0x40C;
constexpr std::uint32_t kNoCounterSteer = 0x44C;
constexpr std::uint32_t kSteerNotRight = 0x46C;
constexpr std::uint32_t kRestartTimer = 0x47C;
constexpr std::uint32_t kSameSign = 0x484;
constexpr std::uint32_t kDriftingSet = 0x498;
constexpr std::uint32_t kTimerDone = 0x4D8;
constexpr std::uint32_t kFollowOffRoad = 0x568;
constexpr std::uint32_t kPull = 0x778;
constexpr std::uint32_t kHumanPull = 0x78C;
constexpr std::uint32_t kPulledHeading = 0x801C70FC;
constexpr std::uint32_t kSnap = 0x7DC;
constexpr std::uint32_t kKeep = 0x7E4;
constexpr std::uint32_t kVectors = 0x7EC;
constexpr std::uint32_t kReturn = 0x7F8;
constexpr std::int32_t kFrame = 64;
// Stack words of the frame.
constexpr std::int32_t kSideWord = 32;
constexpr std::int32_t kSteerWord = 36;
constexpr std::int32_t kGapWord = 40;

// A pair of heading steps chosen by one test: each step turns the heading by the turn side times
// its constant; the first ends in the branch to the pull with its store in the delay slot.
struct HeadingSteps {
    std::uint32_t first_store;  // the second's store lies 0x2C behind it
    std::uint32_t first;
    std::uint32_t second;
};
constexpr HeadingSteps kFollowRoadSteps{0x801C6E74, kFollowRoadBelow60, kFollowRoadFrom60};
constexpr HeadingSteps kFollowOffRoadSteps{0x801C6EF4, kFollowOffRoadBelow60, kFollowOffRoadFrom60};
constexpr HeadingSteps kDriftBrakeSteps{0x801C6F68, kDriftBrakeRoad, kDriftBrakeOffRoad};
constexpr HeadingSteps kDriftRoadSteps{0x801C6FF8, kDriftRoadBelow60, kDriftRoadFrom60};
constexpr HeadingSteps kDriftOffRoadSteps{0x801C706C, kDriftOffRoadBelow60, kDriftOffRoadFrom60};
constexpr std::uint32_t kStepLength = 0x2C;

constexpr std::uint32_t offset_of(std::uint32_t address) { return address - fn::velm_s21_player_steer; }
constexpr std::uint32_t first_step(const HeadingSteps& steps) { return offset_of(steps.first_store) - kStepLength; }
constexpr std::uint32_t second_step(const HeadingSteps& steps) { return offset_of(steps.first_store) + 4; }

// heading = wrap(heading, (float)(side x the constant)).
void heading_step(RecordedRoutine& r, const Gpr& record, std::uint32_t constant, bool first) {
    const Gpr side = r.lw(reg::t6, kSideWord, r.gpr(reg::sp));
    const FloatWord word = r.mtc1_word(side, 4);
    const Double wide = r.let(6, to_double(word));
    const Double step = r.ldc1(8, constant);
    const Double turn = r.let(10, wide * step);
    r.let(14, to_single(turn));
    r.lwc1(12, P::kHeading, record);
    r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped);
    if (first) {
        r.jump(kPull, [&] { r.swc1(r.single(0), P::kHeading, record, {2}); });
    } else {
        r.swc1(r.single(0), P::kHeading, record, {2});
        r.jump(kPull);
    }
}
void heading_steps(RecordedRoutine& r, const Gpr& record, const HeadingSteps& steps, bool second) {
    if (second) {
        r.at(second_step(steps));
        heading_step(r, record, steps.second, false);
    } else {
        r.at(first_step(steps));
        heading_step(r, record, steps.first, true);
    }
}

// The turn factor's constant by surface and turn gap.
struct FactorChoice {
    std::uint32_t below60;
    std::uint32_t below90;
    std::uint32_t from90;
    std::uint32_t from60_block;
    std::uint32_t from90_block;
};
}  // namespace steer_blocks

void velm_s21_player_steer(std::uint8_t* rdram, guest_context* ctx) {
    using namespace steer_blocks;
    const std::uint32_t routine = fn::velm_s21_player_steer;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    r.save(reg::ra, 60);
    r.save(reg::s0, 56);
    r.save(reg::s1, 52);
    r.save(reg::s2, 48);
    r.save(reg::s3, 44);
    const Gpr body = r.let(reg::s1, moved(r.gpr(reg::a1)));
    const Gpr n = r.let(reg::s2, moved(r.gpr(reg::a0)));
    const Gpr record = player_record_of(r, reg::s0, n);
    Gpr stick_entry = r.lui(reg::t8, mips::high(s0::kPadStickX));
    stick_entry = stick_entry + n;
    const Gpr stick = r.lb(reg::s3, mips::low(s0::kPadStickX), stick_entry);

    // 1. A wide turn gap costs drive; drive never goes below 0.
    r.call(fn::velm_s21_turn_gap, velm_s21_turn_gap, CallFlag::kept);
    const Single gap = r.single(0);
    r.swc1(gap, kGapWord, sp);
    const Single sixty = float_literal(r, 4, 60.0f);
    const float gap_value = gap.value();
    if (!r.branch(!(sixty.value() < gap_value), kNoTurnLoss, [&] { r.lwc1(6, P::kDrive, record); })) {
        const Single full = float_literal(r, 8, 360.0f);
        const Single loss = r.let(10, gap / full);
        const Single drive = r.let(16, r.single(6) - loss);
        store_site(r, routine, kDriveAfterTurnLoss);
        r.swc1(drive, P::kDrive, record, {1});
    }
    r.at(kNoTurnLoss);
    const Single drive = r.lwc1(6, P::kDrive, record);
    const Single none = r.mtc1(zero, 4);
    if (!r.branch(!(drive.value() < 0.0f), kSquare)) {
        r.swc1(none, P::kDrive, record);
    }

    // 2. drive_sq and thrust; a brake at least as strong as the drive stops the car.
    r.at(kSquare);
    const Single kept = r.lwc1(6, P::kDrive, record);
    const Single drive_sq = r.let(8, kept * kept);
    const Single brake_sq = r.lwc1(10, P::kBrakeSq, record);
    const Single thrust = r.let(16, drive_sq - brake_sq);
    store_site(r, routine, kDriveSq);
    r.swc1(drive_sq, P::kDriveSq, record, {3});
    store_site(r, routine, kThrust);
    r.swc1(thrust, P::kThrust, record, {3});
    const Single stopped = r.mtc1(zero, 4);
    const bool moving = r.branch(thrust.value() > 0.0f, kMoving);
    if (!moving) {
        r.swc1(stopped, P::kDriveSq, record);
        r.swc1(stopped, P::kDrive, record);
        r.swc1(stopped, P::kThrust, record);
        const Single facing = r.lwc1(6, kFacing, body);
        r.jump(kReturn, [&] { r.swc1(facing, P::kHeading, record); });
    } else {
        r.at(kMoving);
        const Gpr course = r.lh(reg::t9, kCourse);
        const std::int32_t c = course.s32();
        r.unreported_result(reg::t0, c < 2 ? 1 : 0);
        if (!r.branch(c < 2, kFlatCourses)) {
            // 4. Courses 2 and 3: the stick turns facing and heading together.
            const Gpr surface = r.lw(reg::t1, P::kSurface, record);
            if (!r.branch(surface.u32() != road(r).u32(), kSteepOffRoad)) {
                const Double minus_sx = negated_stick(r, stick);
                const Double factor = r.ldc1(10, kSteepRoadStick);
                const Double scaled = r.let(16, minus_sx * factor);
                const Single drive_now = r.lwc1(18, P::kDrive, record);
                const Single brake = r.lwc1(4, P::kBrake, record);
                const Single margin = r.let(6, drive_now - brake);
                const Single seven = float_literal(r, 8, 7.0f);
                const Single ratio = r.let(10, seven / margin);
                const Double wide_ratio = r.let(4, to_double(ratio));
                const Double product = r.let(6, scaled * wide_ratio);
                Single turn = r.let(8, to_single(product));
                const Gpr computer = r.lh(reg::t3, P::kComputer, record);
                const bool human = r.branch(computer.u32() == 0, kHumanLimit,
                                            [&] { r.lui(reg::at, std::bit_cast<std::uint32_t>(6.0f)); });
                if (!human) {
                    r.lui(reg::at, std::bit_cast<std::uint32_t>(3.0f));
                }
                r.at(kHumanLimit);
                const Single limit = r.mtc1(r.gpr(reg::at), 10);
                const Single low_limit = r.let(16, -limit);
                if (!r.branch(!(limit.value() < turn.value()), kNotAbove)) {
                    r.jump(kLimited, [&] { turn = moved(limit); });
                } else {
                    r.at(kNotAbove);
                    if (!r.branch(!(turn.value() < low_limit.value()), kLimited)) {
                        turn = moved(low_limit);
                    }
                }
                r.at(kLimited);
                r.jump(kSteepTurn);
            } else {
                r.at(kSteepOffRoad);
                const Double minus_sx = negated_stick(r, stick);
                const Double factor = r.ldc1(10, kSteepOffRoadStick);
                const Double product = r.let(16, minus_sx * factor);
                r.let(8, to_single(product));
            }
            r.at(kSteepTurn);
            r.lwc1(12, kFacing, body);
            r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped,
                   [&] { r.let(14, moved(r.single(8))); });
            store_site(r, routine, kSteepFacing);
            r.swc1(r.single(0), kFacing, body, {2});
            const Single facing = r.lwc1(4, kFacing, body);
            store_site(r, routine, kSteepHeading);
            r.swc1(facing, P::kHeading, record, {3});
            r.jump(kVectors);
        } else {
            // 5. Courses 0 and 1: the steer amount turns the facing.
            r.at(kFlatCourses);
            const Gpr bits = r.lhu(reg::t4, P::kContactBits, record);
            const std::uint32_t b = bits.u32();
            const bool one_side = b <= 8 && (b & (b - 1)) == 0;
            r.unreported_result(reg::t5, b < 9 ? 1 : 0);
            bool many = r.branch(b >= 9, kManyWalls, [&] { r.let(reg::t6, bits - 1); });
            if (!many) {
                r.unreported_result(reg::t7, b & (b - 1));
                many = r.branch(!one_side, kManyWalls);
            }
            if (!many) {
                const Double minus_sx = negated_stick(r, stick);
                const Double factor = r.ldc1(10, kSteerStick);
                const Double scaled = r.let(16, minus_sx * factor);
                const Single speed = r.lwc1(18, P::kDriveSq, record);
                const Single forty = float_literal(r, 4, 40.0f);
                const Single share = r.let(6, speed / forty);
                const Double wide_share = r.let(8, to_double(share));
                const Double product = r.let(10, scaled * wide_share);
                const Single amount = r.let(16, to_single(product));
                r.swc1(amount, kSteerWord, sp);
                const Gpr surface = r.lw(reg::t8, P::kSurface, record);
                const bool on_road =
                    !r.branch(surface.u32() != road(r).u32(), kOffRoadFactor, [&] { r.lwc1(18, kGapWord, sp); });
                const FactorChoice choice = on_road ? FactorChoice{kRoadTurnBelow60, kRoadTurnBelow90, kRoadTurnFrom90,
                                                                   kRoadFrom60, kRoadFrom90}
                                                    : FactorChoice{kOffRoadTurnBelow60, kOffRoadTurnBelow90,
                                                                   kOffRoadTurnFrom90, kOffRoadFrom60, kOffRoadFrom90};
                if (!on_road) {
                    r.at(kOffRoadFactor);
                }
                const float gap_now = r.single(18).value();
                float_literal(r, 4, 60.0f);
                if (!r.branch(!(gap_now < 60.0f), choice.from60_block,
                              [&] { r.lui(reg::at, mips::high(choice.below60)); })) {
                    r.jump(kApplyFactor, [&] { r.ldc1(6, mips::low(choice.below60), r.gpr(reg::at)); });
                } else {
                    r.at(choice.from60_block);
                    float_literal(r, 8, 90.0f);
                    if (!r.branch(!(gap_now < 90.0f), choice.from90_block,
                                  [&] { r.lui(reg::at, mips::high(choice.below90)); })) {
                        r.jump(kApplyFactor, [&] { r.ldc1(6, mips::low(choice.below90), r.gpr(reg::at)); });
                    } else {
                        r.at(choice.from90_block);
                        if (on_road) {
                            r.jump(kApplyFactor, [&] { r.ldc1(6, mips::low(choice.from90), r.gpr(reg::at)); });
                        } else {
                            r.ldc1(6, mips::low(choice.from90), r.gpr(reg::at));
                        }
                    }
                }
                r.at(kApplyFactor);
                const Double wide_amount = r.let(8, to_double(amount));
                const Double turn = r.let(10, wide_amount * r.dbl(6));
                r.let(4, to_single(turn));
                r.jump(kFlatTurn);
            } else {
                r.at(kManyWalls);
                const Double minus_sx = negated_stick(r, stick);
                const Double factor = r.ldc1(10, kWallsSteerStick);
                const Double scaled = r.let(16, minus_sx * factor);
                const Single amount = r.let(18, to_single(scaled));
                r.swc1(amount, kSteerWord, sp);
                const Gpr surface = r.lw(reg::t9, P::kSurface, record);
                if (!r.branch(surface.u32() == road(r).u32(), kFlatTurn, [&] { r.let(4, moved(amount)); })) {
                    const Double off = r.ldc1(6, kWallsOffRoadTurnStick);
                    const Double turn = r.let(10, minus_sx * off);
                    r.let(4, to_single(turn));
                    r.jump(kFlatTurn);
                }
            }
            r.at(kFlatTurn);
            r.lwc1(12, kFacing, body);
            r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped,
                   [&] { r.let(14, moved(r.single(4))); });
            store_site(r, routine, kFlatFacing);
            r.swc1(r.single(0), kFacing, body, {2});

            // 6. Not sliding: the heading follows the facing.
            const Single slide = r.lwc1(4, P::kSlide, record);
            const Single one = float_literal(r, 6, 1.0f);
            const Single minus_one = r.let(8, -one);
            bool sliding = r.branch(one.value() < slide.value(), kSliding);
            if (!sliding) {
                sliding = r.branch(slide.value() < minus_one.value(), kSliding);
            }
            if (!sliding) {
                const Single facing = r.lwc1(10, kFacing, body);
                r.swc1(facing, P::kHeading, record);
                const Single amount = r.lwc1(16, kSteerWord, sp);
                r.jump(kVectors, [&] { r.swc1(amount, P::kSteer, record); });
            } else {
                // 7. Sliding: the counter-steer, the steer timer, the drift.
                r.at(kSliding);
                Single amount = r.single(16);
                if (!r.branch(stick.u32() == 0, kNoCounterSteer, [&] { r.lwc1(16, kSteerWord, sp); })) {
                    const Double minus_sx = negated_stick(r, stick);
                    const Double factor = r.ldc1(10, kCounterSteerStick);
                    const Double counter = r.let(18, minus_sx * factor);
                    const Single slide_now = r.lwc1(4, P::kSlide, record);
                    const Single minus_slide = r.let(6, -slide_now);
                    const Double wide_slide = r.let(8, to_double(minus_slide));
                    const Double share = r.let(10, counter / wide_slide);
                    const Double wide_amount = r.let(18, to_double(amount));
                    const Double sum = r.let(4, wide_amount + share);
                    amount = to_single(sum);
                    r.swc1(amount, kSteerWord, sp);
                }
                r.at(kNoCounterSteer);
                const Single previous = r.lwc1(18, P::kSteer, record);
                r.mtc1(zero, 4);
                const float a = amount.value();
                const float before = previous.value();
                bool same_sign = false;
                if (!r.branch(!(0.0f < a), kSteerNotRight)) {
                    same_sign = r.branch(0.0f < before, kSameSign);
                    if (!same_sign) {
                        r.jump(kRestartTimer);
                    }
                } else {
                    r.at(kSteerNotRight);
                    if (!r.branch(!(a < 0.0f), kRestartTimer)) {
                        same_sign = r.branch(before < 0.0f, kSameSign);
                    }
                }
                if (!same_sign) {
                    r.at(kRestartTimer);
                    r.sh(r.li(reg::t0, kSteerTimerTicks), P::kSteerTimer, record);
                }
                r.at(kSameSign);
                const Single heading = r.lwc1(6, P::kHeading, record);
                const Single facing = r.lwc1(8, kFacing, body);
                if (!r.branch(heading.value() == facing.value(), kDriftingSet, [&] { r.let(reg::t1, moved(zero)); })) {
                    r.li(reg::t1, 1);
                }
                r.at(kDriftingSet);
                r.sh(r.gpr(reg::t1), P::kDrifting, record);
                r.let(reg::a0, moved(n));
                r.call(fn::velm_s21_turn_side, velm_s21_turn_side, CallFlag::kept,
                       [&] { r.let(reg::a1, moved(body)); });
                r.sw(r.gpr(reg::v0), kSideWord, sp);
                const Gpr drifting = r.lh(reg::t2, P::kDrifting, record);
                if (!r.branch(drifting.u32() != 0, kDrifting)) {
                    const Gpr timer = r.lh(reg::t3, P::kSteerTimer, record);
                    if (!r.branch(timer.u32() == 0, kTimerDone)) {
                        r.sh(r.let(reg::t4, timer - 1), P::kSteerTimer, record);
                        const Single facing_now = r.lwc1(10, kFacing, body);
                        r.jump(kPull, [&] { r.swc1(facing_now, P::kHeading, record); });
                    } else {
                        r.at(kTimerDone);
                        const Gpr surface = r.lw(reg::t5, P::kSurface, record);
                        const bool off_road =
                            r.branch(surface.u32() != road(r).u32(), kFollowOffRoad, [&] { r.lwc1(4, kGapWord, sp); });
                        if (off_road) {
                            r.at(kFollowOffRoad);
                        }
                        const HeadingSteps& steps = off_road ? kFollowOffRoadSteps : kFollowRoadSteps;
                        const float gap_now = r.single(4).value();
                        float_literal(r, 6, 60.0f);
                        heading_steps(r, record, steps, r.branch(!(gap_now < 60.0f), second_step(steps)));
                    }
                } else {
                    r.at(kDrifting);
                    const Gpr braking = r.lh(reg::t6, P::kBraking, record);
                    const Gpr surface = r.gpr(reg::t7);
                    const bool braking_now =
                        !r.branch(braking.u32() == 0, kDriftNoBrake, [&] { r.lw(reg::t7, P::kSurface, record); });
                    if (braking_now) {
                        const bool off_road = r.branch(surface.u32() != road(r).u32(), second_step(kDriftBrakeSteps));
                        if (!off_road) {
                            r.jump(first_step(kDriftBrakeSteps));
                        }
                        heading_steps(r, record, kDriftBrakeSteps, off_road);
                    } else {
                        r.at(kDriftNoBrake);
                        const bool off_road =
                            r.branch(surface.u32() != road(r).u32(), kDriftOffRoad, [&] { r.lwc1(4, kGapWord, sp); });
                        if (off_road) {
                            r.at(kDriftOffRoad);
                        }
                        const HeadingSteps& steps = off_road ? kDriftOffRoadSteps : kDriftRoadSteps;
                        const float gap_now = r.single(4).value();
                        float_literal(r, 6, 60.0f);
                        const bool from60 = r.branch(!(gap_now < 60.0f), second_step(steps));
                        if (!from60) {
                            r.jump(first_step(steps));
                        }
                        heading_steps(r, record, steps, from60);
                    }
                }

                // 8. The pull of the heading towards the facing, weaker at speed.
                r.at(kPull);
                const Gpr computer = r.lh(reg::t8, P::kComputer, record);
                r.lui(reg::at, mips::high(kPullHuman));
                if (!r.branch(computer.u32() == 0, kHumanPull,
                              [&] { r.ldc1(4, mips::low(kPullHuman), r.gpr(reg::at)); })) {
                    r.ldc1(4, mips::low(kPullComputer), r.gpr(reg::at));
                }
                r.at(kHumanPull);
                const Gpr side = r.lw(reg::t9, kSideWord, sp);
                const FloatWord side_word = r.mtc1_word(side, 6);
                const Double wide_side = r.let(8, to_double(side_word));
                const Double pull = r.let(10, wide_side * r.dbl(4));
                const Single drive_now = r.lwc1(16, P::kDrive, record);
                const Double wide_drive = r.let(18, to_double(drive_now));
                const Double per_drive = r.let(6, pull / wide_drive);
                r.let(14, to_single(per_drive));
                r.lwc1(12, P::kHeading, record);
                r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped);
                store_site(r, routine, kPulledHeading);
                r.swc1(r.single(0), P::kHeading, record, {2});
                r.let(reg::a0, moved(n));
                r.call(fn::velm_s21_turn_side, velm_s21_turn_side, CallFlag::kept,
                       [&] { r.let(reg::a1, moved(body)); });
                const Gpr side_before = r.lw(reg::t0, kSideWord, sp);
                const Gpr side_after = r.gpr(reg::v0);
                // A heading that passed the facing, or no side at all, snaps onto the facing.
                bool keep = false;
                if (!r.branch(side_after.u32() == 0, kSnap)) {
                    keep = r.branch(side_after.u32() == side_before.u32(), kKeep);
                }
                if (!keep) {
                    r.at(kSnap);
                    r.swc1(r.lwc1(4, kFacing, body), P::kHeading, record);
                }
                r.at(kKeep);
                r.swc1(r.lwc1(6, kSteerWord, sp), P::kSteer, record);
            }
        }
    }
    // 9. The vectors; a stopped car has none this tick.
    if (moving) {
        r.at(kVectors);
        r.let(reg::a0, moved(n));
        r.jal(fn::velm_s21_player_thrust_vectors, velm_s21_player_thrust_vectors, [&] { r.let(reg::a1, moved(body)); });
    }
    r.at(kReturn);
    r.call_hook(fn::velm_s21_player_thrust_vectors, CallFlag::kept);
    r.reload(reg::ra, 60);
    r.reload(reg::s0, 56);
    r.reload(reg::s1, 52);
    r.reload(reg::s2, 48);
    r.reload(reg::s3, 44);
    r.ret([&] { r.release(kFrame); });
}
