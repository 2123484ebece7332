// The battle's camera moves, recorded (recording_steps.h). The move's step asks the native time
// simulation for the share of each per-tick change that the current slice covers, so that a move
// drawn between ticks stays smooth and each tick still lands on the game's own values.
#include "game/section28/camera_moves.h"

#include "game/section00/random_angles.h"
#include "game/section28/addresses.h"
#include "recording_steps.h"
#include "runtime/native_hooks/simulation_time.h"

#include <bit>

namespace s0 = game::section00;
using namespace game::section28;

namespace section28_camera {

constexpr float kSweepRise = 10.0f;
constexpr float kSweepTurn = 1.5f;

constexpr std::int32_t kTargetX = 0x00;
constexpr std::int32_t kTargetY = 0x04;
constexpr std::int32_t kPitch = 0x18;
constexpr std::int32_t kYaw = 0x1C;
constexpr StoreTag kPositionStore{1, 0};
constexpr StoreTag kAngleStore{2, 0};

}  // namespace section28_camera

// One tick of the intro's sweep: the view rises and moves right while it tilts down and turns.
void velm_s28_camera_intro_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_camera;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s28_camera_intro_step);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(32);
    r.sdc1(r.dbl(20), 16, sp);
    r.save(reg::s0, 24);
    r.save(reg::ra, 28);
    const Gpr camera = r.let(reg::s0, moved(r.gpr(reg::a0)));
    const Single rise = r.mtc1(r.lui(reg::at, std::bit_cast<std::uint32_t>(kSweepRise)), 4);
    const Single y = r.lwc1(6, kTargetY, camera);
    const Single x = r.lwc1(8, kTargetX, camera);
    const Single turn = r.mtc1(r.lui(reg::at, std::bit_cast<std::uint32_t>(kSweepTurn)), 20);
    // The new x waits in f2 over the pitch's call, which leaves it alone.
    const Single moved_x = r.let(2, x + rise);
    const Single risen = r.let(0, y + rise);
    r.lwc1(12, kPitch, camera);
    r.let(14, moved(turn));
    r.swc1(risen, kTargetY, camera, kPositionStore);
    r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped);
    r.lwc1(12, kYaw, camera);
    r.let(14, moved(turn));
    r.swc1(r.single(0), kPitch, camera, kAngleStore);
    r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped,
           [&] { r.swc1(moved_x, kTargetX, camera, kPositionStore); });
    r.swc1(r.single(0), kYaw, camera, kAngleStore);
    r.reload(reg::ra, 28);
    r.reload(reg::s0, 24);
    r.ldc1(20, 16, sp);
    r.ret([&] { r.release(32); });
}

// One step of a planned move: each value takes its share of the per-tick change, the yaw as well,
// unwrapped, so that a move to a negative yaw ends on it.
void velm_s28_camera_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_camera;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s28_camera_step);
    const Gpr camera = r.gpr(reg::a0);
    const Gpr deltas = r.lui(reg::t6, mips::high(kCameraMoveDelta));
    for (std::uint32_t i = 0; i < kCameraValueCount; ++i) {
        const std::int32_t value = static_cast<std::int32_t>(kCameraValueOffsets[i]);
        const Single delta = r.lwc1(12, mips::low(kCameraMoveDelta) + static_cast<std::int32_t>(4 * i), deltas);
        // The slice's share arrives in f2, where the step's sum takes it.
        r.set_fpr_word(2, std::bit_cast<std::uint32_t>(velm_native_slice_scale_float(delta.value())));
        const Single current = r.lwc1(4, value, camera);
        if (i > 0) {
            r.nop();  // the load's delay before its use
        }
        const Single sum = r.let(0, current + r.single(2));
        if (i + 1 < kCameraValueCount) {
            r.swc1(sum, value, camera, kPositionStore);
        } else {
            r.ret([&] { r.swc1(sum, value, camera, kPositionStore); });
        }
    }
}
