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

// The views a move goes to, as the ten camera values' bits: the finish over the arena, and the
// first winner's, base A for players 0 and 1, base B for players 2 and 3 (and for none); players 0
// and 2 see their base mirrored across x = 0.
constexpr std::uint32_t kFinishView[kCameraValueCount] = {0,          0x42DC0000, 0x42C80000, 0, 0x42880000,
                                                          0x44108000, 0xC0C00000, 0,          0, 0x43F00000};
constexpr std::uint32_t kWinnerViewA[kCameraValueCount] = {0x43570000, 0x42F00000, 0xC36B0000, 0xC2AC999A, 0x42AD0000,
                                                           0x43090000, 0xC0800000, 0xC21C0000, 0,          0x43F00000};
constexpr std::uint32_t kWinnerViewB[kCameraValueCount] = {0x43340000, 0x42A00000, 0x43020000, 0xC2100000, 0x430E0000,
                                                           0x440A8000, 0x40F00000, 0xC1D80000, 0,          0x43F00000};
// The values a mirror negates: target x, eye x, yaw.
constexpr std::uint32_t kMirrored[] = {0, 3, 7};
constexpr std::uint32_t kFirstMirroredBase = 2;  // players from here on take base B

// The move arrays share their high address half.
static_assert(mips::high(kCameraMoveStart) == mips::high(kCameraMoveTarget) &&
              mips::high(kCameraMoveStart) == mips::high(kCameraMoveDelta));

std::int32_t slot(std::uint32_t array, std::uint32_t i) { return mips::low(array) + static_cast<std::int32_t>(4 * i); }

// A view's ten values into the target array (arrays reaches it), built as words.
void store_view(RecordedRoutine& r, const Gpr& arrays, const std::uint32_t (&view)[kCameraValueCount]) {
    for (std::uint32_t i = 0; i < kCameraValueCount; ++i) {
        if (view[i] == 0) {
            r.sw(r.gpr(reg::zero), slot(kCameraMoveTarget, i), arrays);
            continue;
        }
        r.lui(reg::t2, view[i] & 0xFFFF0000u);
        if ((view[i] & 0xFFFFu) != 0) {
            r.unreported_result(reg::t2, view[i]);  // ori
        }
        r.sw(r.gpr(reg::t2), slot(kCameraMoveTarget, i), arrays);
    }
}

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

// A move over n steps from the camera's values now to the finish view, or to the first winner's
// view when the play is not finishing.
void velm_s28_camera_plan(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_camera;
    constexpr std::uint32_t routine = fn::velm_s28_camera_plan;
    constexpr std::uint32_t kWinner = 0xBC;
    constexpr std::uint32_t kSearch = 0xC8;
    constexpr std::uint32_t kFound = 0xE4;
    constexpr std::uint32_t kBaseB = 0x148;
    constexpr std::uint32_t kMirror = 0x198;
    constexpr std::uint32_t kNegate = 0x1A8;
    constexpr std::uint32_t kDeltas = 0x1CC;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr camera = r.gpr(reg::a0);
    const Gpr v0 = r.gpr(reg::v0);
    r.mtc1(r.gpr(reg::a1), 4);
    const Single steps = r.let(4, to_single(r.float_word(4)));
    const Gpr arrays = r.lui(reg::t0, mips::high(kCameraMoveStart));
    for (std::uint32_t i = 0; i < kCameraValueCount; ++i) {
        const Single value = r.lwc1(6, static_cast<std::int32_t>(kCameraValueOffsets[i]), camera);
        r.swc1(value, slot(kCameraMoveStart, i), arrays);
    }
    const Gpr phase = r.lw(reg::t1, kPhase);
    const Gpr finish = r.li(reg::at, kPhaseFinish);
    if (!r.branch(phase.u32() != finish.u32(), kWinner)) {
        store_view(r, arrays, kFinishView);
        r.jump(kDeltas);
    } else {
        // The first player in first place, 4 for none.
        Gpr winner = r.let(reg::v0, moved(r.gpr(reg::zero)));
        Gpr state = address_of(r, reg::t5, kPlayerStates);
        for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
            block(r, routine, kSearch);
            const Gpr rank = r.lh(reg::t4, velm_s28_player_state::kResultRank, state);
            if (r.branch(rank.u32() == 0, kFound)) {
                break;
            }
            winner = winner + 1;
            const Gpr more = r.unreported_result(reg::at, winner.s32() < 4 ? 1 : 0);
            r.branch(more.u32() != 0, kSearch,
                     [&] { state = state + static_cast<std::int32_t>(velm_s28_player_state::kSize); });
        }
        block(r, routine, kFound);
        const Gpr base_a =
            r.unreported_result(reg::at, winner.s32() < static_cast<std::int32_t>(kFirstMirroredBase) ? 1 : 0);
        if (!r.branch(base_a.u32() == 0, kBaseB)) {
            store_view(r, arrays, kWinnerViewA);
            r.jump(kMirror);
        } else {
            store_view(r, arrays, kWinnerViewB);
        }
        block(r, routine, kMirror);
        const Gpr two = r.gpr(reg::at);
        bool mirrored = r.branch(v0.u32() == 0, kNegate, [&] { r.li(reg::at, 2); });
        if (!mirrored) {
            mirrored = !r.branch(v0.u32() != two.u32(), kDeltas);
        }
        if (mirrored) {
            block(r, routine, kNegate);
            for (const std::uint32_t i : kMirrored) {
                Single value = r.lwc1(6, slot(kCameraMoveTarget, i), arrays);
                value = -value;
                r.swc1(value, slot(kCameraMoveTarget, i), arrays);
            }
        }
    }
    block(r, routine, kDeltas);
    for (std::uint32_t i = 0; i < kCameraValueCount; ++i) {
        Single change = r.lwc1(8, slot(kCameraMoveTarget, i), arrays);
        const Single start = r.lwc1(10, slot(kCameraMoveStart, i), arrays);
        change = change - start;
        change = change / steps;
        r.swc1(change, slot(kCameraMoveDelta, i), arrays);
    }
    r.ret();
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
        const Single current = r.lwc1(4, value, camera);
        // The slice's share replaces the delta in its register, where the step's sum takes it: in a
        // recorded tick, which is whole, it is the delta itself, so the recorder follows the sum
        // back to the delta it loaded.
        r.set_fpr_word(delta.number(), std::bit_cast<std::uint32_t>(velm_native_slice_scale_float(delta.value())));
        if (i > 0) {
            r.nop();  // the load's delay before its use
        }
        const Single sum = r.let(0, current + delta);
        if (i + 1 < kCameraValueCount) {
            r.swc1(sum, value, camera, kPositionStore);
        } else {
            r.ret([&] { r.swc1(sum, value, camera, kPositionStore); });
        }
    }
}
