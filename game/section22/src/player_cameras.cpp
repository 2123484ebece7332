// The players' cameras. Both following cameras turn the yaw towards a rest angle by a fifteenth of
// the error while at most 90 degrees are left and by a thirtieth beyond: the trailing camera to
// the player's back, the winner's camera to its front while it pulls in to 300.
#include "game/section22/player_cameras.h"

#include "game/section00/camera.h"
#include "game/section00/random_angles.h"
#include "game/section00/scene_reset.h"
#include "game/section22/addresses.h"
#include "game/section22/hook_sites.h"
#include "recorded.h"
#include "runtime/fatal.h"
#include "runtime/guest_memory.h"

#include <bit>

using namespace game::section22;
namespace s0 = game::section00;

namespace section22_player_cameras {

constexpr std::int32_t kPitch = 0x18;
constexpr std::int32_t kYaw = 0x1C;
constexpr std::int32_t kDistance = 0x30;
constexpr std::uint32_t kCameraSize = 52;

constexpr std::uint32_t kCameraJumps = 0x801C86E0;

constexpr float kZoomDistanceStep = 10.0f;
constexpr float kZoomPitchStep = -1.0f;
constexpr std::int32_t kZoomClosingTicks = 40;
constexpr float kNearest = 300.0f;
constexpr float kLowestPitch = 10.0f;
constexpr float kPullInStep = 5.0f;
constexpr float kFullTurn = 360.0f;
constexpr float kHalfTurn = 180.0f;
constexpr float kQuarterTurn = 90.0f;
constexpr float kWideTurnShare = 30.0f;
constexpr float kNarrowTurnShare = 15.0f;

// The frame of the following cameras: ra, and the camera and the player kept over the calls.
constexpr std::int32_t kFrame = 24;
constexpr std::int32_t kSavedCamera = kFrame;
constexpr std::int32_t kSavedPlayer = kFrame + 4;
constexpr SavedRegister kSaved[] = {{reg::ra, 20}};

// A float compare: c.cond.s, unreported.
void compare(RecordedRoutine& r) { r.nop(); }

// The turn step from the error d in f0 to the new yaw in f0 (the old one where none is left).
// Its blocks lie at these offsets from where the step begins.
namespace section22_turn_blocks {
constexpr std::uint32_t kNarrowFirstHalf = 0x5C;
constexpr std::uint32_t kSecondHalf = 0x70;
constexpr std::uint32_t kNarrowSecondHalf = 0xA8;
constexpr std::uint32_t kApply = 0xB4;
constexpr std::uint32_t kKeep = 0xCC;
constexpr std::uint32_t kEnd = 0xD4;
}  // namespace section22_turn_blocks

void turn_step(RecordedRoutine& r, std::uint32_t routine) {
    using namespace section22_turn_blocks;
    const std::uint32_t begin = r.address() - routine;
    const auto at = [&](std::uint32_t offset) { return begin + offset; };
    const Gpr zero = r.gpr(reg::zero);
    const Gpr sp = r.gpr(reg::sp);
    const Single d = r.let(4, moved(r.single(0)));
    const Single half = float_constant(r, 6, kHalfTurn);
    compare(r);
    bool keep = false;
    if (!r.branch(!(half.value() < d.value()), at(kSecondHalf))) {
        // Past the half turn: what is left up to the full turn, turned forwards.
        float_constant(r, 12, kFullTurn);
        r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped, [&] { r.let(14, -d); });
        const Single e = r.single(0);
        const Single none = r.mtc1(zero, 8);
        compare(r);
        keep = r.branch(!(none.value() < e.value()), at(kKeep));
        if (!keep) {
            const Single quarter = float_constant(r, 10, kQuarterTurn);
            compare(r);
            if (!r.branch(!(quarter.value() < e.value()), at(kNarrowFirstHalf))) {
                float_constant(r, 16, kWideTurnShare);
                r.jump(at(kApply), [&] { r.let(14, e / r.single(16)); });
            } else {
                float_constant(r, 16, kNarrowTurnShare);
                r.let(14, e / r.single(16));
                r.jump(at(kApply));
            }
        }
    } else {
        const Single none = r.mtc1(zero, 8);
        compare(r);
        keep = r.branch(!(none.value() < d.value()), at(kKeep));
        if (!keep) {
            const Single back = r.let(18, -d);
            const Single quarter = float_constant(r, 10, kQuarterTurn);
            compare(r);
            if (!r.branch(!(quarter.value() < d.value()), at(kNarrowSecondHalf))) {
                float_constant(r, 16, kWideTurnShare);
                r.jump(at(kApply), [&] { r.let(14, back / r.single(16)); });
            } else {
                float_constant(r, 16, kNarrowTurnShare);
                r.let(14, back / r.single(16));
            }
        }
    }
    if (!keep) {
        move_to_block(r, routine, at(kApply));
        const Gpr camera = r.lw(reg::a0, kSavedCamera, sp);
        r.lwc1(12, kYaw, camera);
        wrap360(r);
        r.jump(at(kEnd));
    } else {
        const Gpr camera = r.lw(reg::a0, kSavedCamera, sp);
        r.lwc1(0, kYaw, camera);
    }
    move_to_block(r, routine, at(kEnd));
}

// f0 = wrap(f0, the camera's yaw): the error of the camera against the angle in f0.
void error_against(RecordedRoutine& r) {
    r.let(12, moved(r.single(0)));
    const Gpr camera = r.lw(reg::a0, kSavedCamera, r.gpr(reg::sp));
    r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped,
           [&] { r.lwc1(14, kYaw, camera); });
}

// The yaw of player i's object into f8, i in a1.
Single player_yaw(RecordedRoutine& r) {
    const Gpr object = object_of(r, reg::t6, r.gpr(reg::a1), kFirstPlayerSlot);
    return r.lwc1(8, kObjectYaw, object);
}

}  // namespace section22_player_cameras

// In the zoom's last 40 ticks the camera closes in by 10 and tilts down by 1 a tick; it never goes
// below pitch 10 and distance 300.
void velm_s22_camera_zoom_in(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_player_cameras;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s22_camera_zoom_in);
    constexpr std::uint32_t routine = fn::velm_s22_camera_zoom_in;
    constexpr std::uint32_t kDistanceStore = 0x44;  // the stores of the stepped distance and pitch
    static_assert(routine + kDistanceStore == site::kZoomDistanceStore &&
                  routine + kDistanceStore + 4 == site::kZoomPitchStore);
    constexpr std::uint32_t kLimits = 0x4C;
    constexpr std::uint32_t kDistanceLimit = 0x68;
    constexpr std::uint32_t kReturn = 0x84;
    const Gpr sp = r.gpr(reg::sp);
    const Gpr camera = r.gpr(reg::a0);
    open_frame(r, kFrame, kSaved);
    r.sw(camera, kSavedCamera, sp);
    const Gpr timer = r.lw(reg::t6, kPhaseTimer);
    const bool closing = timer.s32() < kZoomClosingTicks;
    r.unreported_result(reg::at, closing ? 1 : 0);  // slti at, t6, 40
    if (!r.branch(!closing, kLimits, [&] { r.lwc1(12, kPitch, camera); })) {
        r.li(reg::at, std::bit_cast<std::int32_t>(kZoomPitchStep));
        r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped,
               [&] { r.mtc1(r.gpr(reg::at), 14); });
        r.lw(reg::a0, kSavedCamera, sp);
        const Single distance = r.lwc1(6, kDistance, camera);
        const Single step = float_constant(r, 4, kZoomDistanceStep);
        const Single closer = r.let(8, distance - step);
        move_to_block(r, routine, kDistanceStore);
        r.swc1(closer, kDistance, camera, kMotionTag);
        r.swc1(r.single(0), kPitch, camera, kAngleTag);
    }
    move_to_block(r, routine, kLimits);
    const Single pitch = r.lwc1(10, kPitch, camera);
    const Single lowest = float_constant(r, 16, kLowestPitch);
    compare(r);
    if (!r.branch(!(pitch.value() < lowest.value()), kDistanceLimit)) {
        r.swc1(lowest, kPitch, camera);
    }
    move_to_block(r, routine, kDistanceLimit);
    const Single distance = r.lwc1(18, kDistance, camera);
    const Single nearest = float_constant(r, 4, kNearest);
    compare(r);
    if (!r.branch(!(distance.value() < nearest.value()), kReturn)) {
        r.swc1(nearest, kDistance, camera);
    }
    move_to_block(r, routine, kReturn);
    close_frame(r, kFrame, kSaved);
}

// The trailing camera: at 300 and pitch 10, turning towards the player's back.
void velm_s22_camera_follow(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_player_cameras;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s22_camera_follow);
    constexpr std::uint32_t routine = fn::velm_s22_camera_follow;
    constexpr std::uint32_t kYawStore = 0x15C;
    static_assert(routine + kYawStore == site::kFollowYawStore);
    const Gpr sp = r.gpr(reg::sp);
    const Gpr camera = r.gpr(reg::a0);
    open_frame(r, kFrame, kSaved);
    r.sw(camera, kSavedCamera, sp);
    r.sw(r.gpr(reg::a1), kSavedPlayer, sp);
    r.swc1(float_constant(r, 4, kNearest), kDistance, camera);
    r.swc1(float_constant(r, 6, kLowestPitch), kPitch, camera);
    // The rest angle wrap(360 - y, 180); the error against it is 0 at the player's yaw + 180.
    const Single yaw = player_yaw(r);
    const Single full = float_constant(r, 10, kFullTurn);
    r.let(12, full - yaw);
    r.li(reg::at, std::bit_cast<std::int32_t>(kHalfTurn));
    r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped,
           [&] { r.mtc1(r.gpr(reg::at), 14); });
    error_against(r);
    turn_step(r, routine);
    move_to_block(r, routine, kYawStore - 4);
    const Gpr saved = r.lw(reg::a0, kSavedCamera, sp);
    r.swc1(r.single(0), kYaw, saved, kAngleTag);
    close_frame(r, kFrame, kSaved);
}

// The winner's camera: at pitch 10, turning to the player's front, 5 nearer a tick down to 300.
void velm_s22_camera_follow_pull_in(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_player_cameras;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s22_camera_follow_pull_in);
    constexpr std::uint32_t routine = fn::velm_s22_camera_follow_pull_in;
    constexpr std::uint32_t kYawStore = 0x168;
    constexpr std::uint32_t kDistanceStore = 0x174;
    static_assert(routine + kYawStore == site::kPullInYawStore &&
                  routine + kDistanceStore == site::kPullInDistanceStore);
    constexpr std::uint32_t kReturn = 0x18C;
    const Gpr sp = r.gpr(reg::sp);
    const Gpr camera = r.gpr(reg::a0);
    open_frame(r, kFrame, kSaved);
    r.sw(camera, kSavedCamera, sp);
    r.sw(r.gpr(reg::a1), kSavedPlayer, sp);
    r.swc1(float_constant(r, 4, kLowestPitch), kPitch, camera);
    // The rest angle wrap(360, -y); the error against it is 0 at the player's yaw.
    const Single yaw = player_yaw(r);
    float_constant(r, 12, kFullTurn);
    r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped, [&] { r.let(14, -yaw); });
    error_against(r);
    turn_step(r, routine);
    move_to_block(r, routine, kYawStore - 16);
    const Gpr saved = r.lw(reg::a0, kSavedCamera, sp);
    const Single step = float_constant(r, 6, kPullInStep);
    const Single distance = r.lwc1(4, kDistance, saved);
    r.swc1(r.single(0), kYaw, saved, kAngleTag);
    const Single nearer = r.let(8, distance - step);
    r.li(reg::at, std::bit_cast<std::int32_t>(kNearest));
    move_to_block(r, routine, kDistanceStore);
    r.swc1(nearer, kDistance, saved, kMotionTag);
    const Single nearest = r.mtc1(r.gpr(reg::at), 10);
    compare(r);
    if (!r.branch(!(nearer.value() <= nearest.value()), kReturn, [&] { r.reload(reg::ra, 20); })) {
        r.swc1(nearest, kDistance, saved);
    }
    move_to_block(r, routine, kReturn);
    r.ret([&] { r.release(kFrame); });
}

// Player i's camera by the phase: the zoom in phase 0, the trailing camera in phase 1 and for
// every player but the winner from the race on, the winner's camera for the player in state 1.
// The routes join behind the trailing camera's call, whose call hook every route passes.
void velm_s22_mini_801C54C0(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_player_cameras;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s22_mini_801C54C0);
    constexpr std::uint32_t routine = fn::velm_s22_mini_801C54C0;
    constexpr std::uint32_t kZoom = 0x58;
    constexpr std::uint32_t kRaceCamera = 0x68;
    constexpr std::uint32_t kFollow = 0xA8;
    constexpr std::uint32_t kJoin = 0xB0;
    constexpr std::int32_t kWinner = 1;
    open_frame(r, kFrame, kSaved);
    const Gpr i = r.let(reg::a1, moved(r.gpr(reg::a0)));
    // The camera: 52i as 32i + 16i + 4i, then the first camera.
    r.let(reg::t6, i << 5);
    r.let(reg::t7, i << 4);
    r.let(reg::t6, r.gpr(reg::t6) + r.gpr(reg::t7));
    r.let(reg::t7, i << 2);
    r.let(reg::t6, r.gpr(reg::t6) + r.gpr(reg::t7));
    const Gpr cameras = address_of(r, reg::t8, s0::kSceneRecords);
    r.let(reg::a0, r.gpr(reg::t6) + cameras);
    const Gpr phase = r.lw(reg::t9, kPhase);
    const bool has_case = phase.u32() < kPhaseCases;
    r.unreported_result(reg::at, has_case ? 1 : 0);  // sltiu at, t9, 6
    if (!r.branch(!has_case, kJoin)) {
        const Gpr offset = r.let(reg::t0, phase << 2);
        Gpr entry = r.lui(reg::at, mips::high(kCameraJumps));
        entry = entry + offset;
        r.lw(reg::t0, mips::low(kCameraJumps), entry);
        // jr t0: the table's targets are compiled in.
        switch (phase.u32()) {
            case kPhaseZoom:
                r.branch(true, kZoom);
                r.call(fn::velm_s22_camera_zoom_in, velm_s22_camera_zoom_in, CallFlag::kept);
                r.jump(kJoin);
                break;
            case kPhaseCountdown:
                r.branch(true, kFollow);
                r.jal(fn::velm_s22_camera_follow, velm_s22_camera_follow);
                break;
            case kPhaseRace:
            case kPhaseCoast:
            case kPhaseResults:
            case kPhaseLeave: {
                r.branch(true, kRaceCamera);
                const Gpr record = record_of(r, reg::t1, i);
                const Gpr state = r.lw(reg::t2, field(P::kState), record);
                const Gpr winner = r.li(reg::at, kWinner);
                if (!r.branch(state.u32() != winner.u32(), kFollow)) {
                    r.call(fn::velm_s22_camera_follow_pull_in, velm_s22_camera_follow_pull_in, CallFlag::kept);
                    r.jump(kJoin);
                } else {
                    r.jal(fn::velm_s22_camera_follow, velm_s22_camera_follow);
                }
                break;
            }
            default:
                switch_error("velm_s22_mini_801C54C0", fn::velm_s22_mini_801C54C0, kCameraJumps);
        }
    }
    move_to_block(r, routine, kJoin);
    r.call_hook(fn::velm_s22_camera_follow, CallFlag::kept);
    close_frame(r, kFrame, kSaved);
}

// Not reached from the update: plain code of the entry. The start view of player i's camera,
// the upper views' target a little higher.
void velm_s22_camera_init(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_player_cameras;
    const GuestMemory mem{rdram};
    const std::uint32_t i = GuestArgs{rdram, ctx}.u32(0);
    const s0::velm_camera camera{mem, s0::kSceneRecords + kCameraSize * i};
    camera.target_x = 0.0f;
    camera.target_z = 0.0f;
    camera.yaw = 0.0f;
    camera.cleared_with_yaw = 0.0f;
    camera.pitch = 40.0f;
    camera.distance = 670.0f;
    camera.target_y = i < 2 ? 60.0f : 50.0f;
}
