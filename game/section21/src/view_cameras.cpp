// The view cameras. Both following cameras turn the yaw towards the angle at which their measure
// B is 0: by a fifteenth of what is left while at most 90 degrees are left, by a thirtieth beyond.
// The follow camera aims at the back of the view's racer, the winner's camera at its front while
// it closes in to 250 units. The start view looks across the course from where its start lies.
#include "game/section21/view_cameras.h"

#include "driving_steps.h"
#include "game/section00/camera.h"
#include "game/section00/controller_tables.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section21/addresses.h"
#include "osemu/os_records.h"
#include "race_steps.h"

#include <stdexcept>

using namespace game::section21;
namespace s0 = game::section00;

namespace view_cameras {

using s0::velm_camera;

constexpr std::uint32_t kPitch = 0x18;
constexpr std::uint32_t kYaw = 0x1C;
constexpr std::uint32_t kDistance = 0x30;
constexpr std::uint32_t kRacerFacing = s0::velm_object_record::kRotationY;  // the body's rotation about y

constexpr float kFollowDistance = 350.0f;
constexpr float kFollowPitch = 10.0f;
constexpr float kZoomStep = 8.0f;
constexpr float kZoomPitchStep = -1.0f;
constexpr std::int32_t kZoomTicks = 40;
constexpr float kCloseInStep = 5.0f;
constexpr float kClosestDistance = 250.0f;
constexpr float kFullTurn = 360.0f;
constexpr float kHalfTurn = 180.0f;
constexpr float kQuarterTurn = 90.0f;
constexpr float kWideTurnShare = 30.0f;
constexpr float kNarrowTurnShare = 15.0f;

constexpr StoreTag kDistanceTag{1};
constexpr StoreTag kAngleTag{2};

// The stack frame of the following cameras: ra, the camera and the view kept over the calls.
constexpr std::int32_t kFrame = 24;
constexpr std::int32_t kSavedCamera = kFrame;
constexpr std::int32_t kSavedView = kFrame + 4;

void wrap(RecordedRoutine& r) { r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped); }

// The turn of the yaw by B in f0, up to the new yaw in f0 (the old one where it is left). Its
// blocks lie at these offsets from where the turn begins in `routine`.
namespace turn_blocks {
constexpr std::uint32_t kFirstHalf = 0x3C;
constexpr std::uint32_t kShare = 0x4C;
constexpr std::uint32_t kNarrow = 0x6C;
constexpr std::uint32_t kApply = 0x78;
constexpr std::uint32_t kLeft = 0x90;
constexpr std::uint32_t kDone = kLeft + 8;  // after the two words that keep the yaw
}  // namespace turn_blocks

void turn_yaw(RecordedRoutine& r, std::uint32_t routine) {
    using namespace turn_blocks;
    const std::uint32_t begin = r.address() - routine;
    const auto block = [&](std::uint32_t offset) { return begin + offset; };
    const float b = r.single(0).value();
    const Single measure = r.let(4, moved(r.single(0)));
    float_literal(r, 6, kHalfTurn);
    float share_of = 0.0f;
    bool left = false;
    if (!r.branch(!(kHalfTurn < b), block(kFirstHalf))) {
        // B past the half turn: what is left up to the full turn.
        float_literal(r, 12, kFullTurn);
        r.let(14, -measure);
        wrap(r);
        share_of = r.single(0).value();
        r.mtc1(r.gpr(reg::zero), 8);
        left = r.branch(!(0.0f < share_of), block(kLeft));
        if (!left) {
            r.jump(block(kShare), [&] { r.let(4, moved(r.single(0))); });
        }
    } else {
        r.mtc1(r.gpr(reg::zero), 8);
        left = r.branch(!(0.0f < b), block(kLeft));
        if (!left) {
            r.let(4, -measure);
            share_of = b;
        }
    }
    if (!left) {
        float_literal(r, 10, kQuarterTurn);
        if (!r.branch(!(kQuarterTurn < share_of), block(kNarrow))) {
            float_literal(r, 16, kWideTurnShare);
            r.jump(block(kApply), [&] { r.let(14, r.single(4) / r.single(16)); });
        } else {
            float_literal(r, 16, kNarrowTurnShare);
            r.let(14, r.single(4) / r.single(16));
        }
        r.lw(reg::a0, kSavedCamera, r.gpr(reg::sp));
        r.lwc1(12, kYaw, r.gpr(reg::a0));
        wrap(r);
        r.jump(block(kDone));
    } else {
        r.lw(reg::a0, kSavedCamera, r.gpr(reg::sp));
        r.lwc1(0, kYaw, r.gpr(reg::a0));
    }
    if (r.address() != routine + block(kDone)) {
        throw std::logic_error("The yaw's turn ends off its join");
    }
}

// B = wrap(A, yaw) from A in f0.
void measure_from(RecordedRoutine& r) {
    r.let(12, moved(r.single(0)));
    r.lw(reg::a0, kSavedCamera, r.gpr(reg::sp));
    r.lwc1(14, kYaw, r.gpr(reg::a0));
    wrap(r);
}

}  // namespace view_cameras

namespace intro_zoom_blocks {
constexpr std::uint32_t kDone = 0x50;
}  // namespace intro_zoom_blocks

void velm_s21_camera_intro_zoom(std::uint8_t* rdram, guest_context* ctx) {
    using namespace view_cameras;
    using namespace intro_zoom_blocks;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s21_camera_intro_zoom);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    const Gpr timer = r.lh(reg::t6, kPhaseTimer);
    const Gpr early = r.unreported_result(reg::at, timer.s32() < kZoomTicks ? 1 : 0);  // slti
    if (!r.branch(early.u32() == 0, kDone)) {
        const Gpr camera = r.gpr(reg::a0);
        float_literal(r, 6, kZoomStep);
        const Single distance = r.lwc1(4, kDistance, camera);
        r.swc1(r.let(8, distance - r.single(6)), kDistance, camera, kDistanceTag);
        r.sw(camera, kSavedCamera, sp);
        float_literal(r, 14, kZoomPitchStep);
        r.lwc1(12, kPitch, camera);
        wrap(r);
        const Gpr saved = r.lw(reg::a0, kSavedCamera, sp);
        r.swc1(r.single(0), kPitch, saved, kAngleTag);
    }
    r.at(kDone);
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kFrame); });
}

// Each following camera's yaw store lies where the game has it, 0x801C58E8 and 0x801C5A84: the
// recorder knows a camera turning after its racer by these two sites, and presents the yaw between
// ticks as the turn's approach to the facing (a store elsewhere is taken for a plain wrapped sum).
namespace follow_behind_blocks {
constexpr std::uint32_t kYawStore = 0x15C;
}  // namespace follow_behind_blocks

void velm_s21_camera_follow_behind(std::uint8_t* rdram, guest_context* ctx) {
    using namespace view_cameras;
    using namespace follow_behind_blocks;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s21_camera_follow_behind);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    const Gpr camera = r.gpr(reg::a0);
    r.sw(camera, kSavedCamera, sp);
    r.sw(r.gpr(reg::a1), kSavedView, sp);
    float_literal(r, 4, kFollowDistance);
    r.swc1(r.single(4), kDistance, camera);
    float_literal(r, 6, kFollowPitch);
    r.swc1(r.single(6), kPitch, camera);
    // A = wrap(360 - F, 180): the angle behind the racer.
    const Gpr body = body_of_player(r, reg::t6, r.gpr(reg::a1));
    const Single facing = r.lwc1(8, kRacerFacing, body);
    float_literal(r, 10, kFullTurn);
    r.let(12, r.single(10) - facing);
    float_literal(r, 14, kHalfTurn);
    wrap(r);
    measure_from(r);
    turn_yaw(r, fn::velm_s21_camera_follow_behind);
    const Gpr saved = r.lw(reg::a0, kSavedCamera, sp);
    store_site(r, fn::velm_s21_camera_follow_behind, fn::velm_s21_camera_follow_behind + kYawStore);
    r.swc1(r.single(0), kYaw, saved, kAngleTag);
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kFrame); });
}

namespace turn_to_front_blocks {
constexpr std::uint32_t kYawStore = 0x17C;
}  // namespace turn_to_front_blocks

void velm_s21_camera_turn_to_front(std::uint8_t* rdram, guest_context* ctx) {
    using namespace view_cameras;
    using namespace turn_to_front_blocks;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s21_camera_turn_to_front);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    const Gpr camera = r.gpr(reg::a0);
    r.sw(camera, kSavedCamera, sp);
    r.sw(r.gpr(reg::a1), kSavedView, sp);
    float_literal(r, 4, kFollowPitch);
    r.swc1(r.single(4), kPitch, camera);
    // A = wrap(360, -F): B is 0 where the yaw is the racer's facing.
    const Gpr body = body_of_player(r, reg::t6, r.gpr(reg::a1));
    const Single facing = r.lwc1(8, kRacerFacing, body);
    float_literal(r, 12, kFullTurn);
    r.let(14, -facing);
    wrap(r);
    measure_from(r);
    turn_yaw(r, fn::velm_s21_camera_turn_to_front);
    // Closing in, down to the nearest distance.
    const Gpr saved = r.lw(reg::a0, kSavedCamera, sp);
    float_literal(r, 6, kCloseInStep);
    const Single distance = r.lwc1(4, kDistance, saved);
    const Single closer = r.let(8, distance - r.single(6));
    r.swc1(closer, kDistance, saved, kDistanceTag);
    float_literal(r, 10, kClosestDistance);
    if (!r.branch(kClosestDistance < closer.value(), kYawStore)) {
        r.swc1(r.single(10), kDistance, saved);
    }
    store_site(r, fn::velm_s21_camera_turn_to_front, fn::velm_s21_camera_turn_to_front + kYawStore);
    r.swc1(r.single(0), kYaw, saved, kAngleTag);
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kFrame); });
}

// Not reached from the update: plain code.

void velm_s21_camera_start(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    const s0::velm_camera camera{mem, s0::kSceneRecords + s0::kSceneRecordSize * n};
    camera.target_x = 0.0f;
    camera.target_z = 0.0f;
    camera.cleared_with_yaw = 0.0f;
    camera.target_y = 150.0f;
    camera.pitch = 50.0f;
    camera.distance = 670.0f;
    // Course 0 starts across the other way; a course outside the four keeps the yaw.
    const std::int16_t course = mem.s16(kCourse);
    if (course == 0) {
        camera.yaw = 270.0f;
    } else if (course >= 1 && course < kCourseCount) {
        camera.yaw = 90.0f;
    }
}

void velm_minigame_camera_pad_orbit(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const s0::velm_camera camera{mem, args.u32(0)};
    const std::uint32_t held = mem.u16(s0::kPadHeld + 2 * args.u32(1));
    constexpr float kTurnStep = 4.0f;
    constexpr float kDistanceStep = 20.0f;
    constexpr float kNearest = 20.0f;
    const auto wrapped = [&](float a, float b) {
        return GuestCall{rdram, ctx}.f12(a).f14(b).call(velm_angle_add_wrap360).f0();
    };
    if ((held & osemu::kContButtonCRight) != 0) {
        camera.yaw = wrapped(camera.yaw, kTurnStep);
    }
    if ((held & osemu::kContButtonCLeft) != 0) {
        camera.yaw = wrapped(camera.yaw, -kTurnStep);
    }
    if ((held & osemu::kContButtonCUp) != 0) {
        camera.pitch = wrapped(camera.pitch, kTurnStep);
    }
    if ((held & osemu::kContButtonCDown) != 0) {
        camera.pitch = wrapped(camera.pitch, -kTurnStep);
    }
    if ((held & osemu::kContButtonDown) != 0) {
        camera.distance = camera.distance + kDistanceStep;
    }
    if ((held & osemu::kContButtonUp) != 0) {
        const float nearer = camera.distance - kDistanceStep;
        camera.distance = nearer < kNearest ? kNearest : nearer;
    }
}
