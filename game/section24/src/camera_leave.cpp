// The minigame's camera and the start of leaving. After play the camera sinks toward the actor
// and closes in until it holds at its limits; leaving fades to white over the countdown the UPDATE
// process counts down, picks the next mode by the mode's argument and lets the voice unit go.
#include "game/section24/camera_leave.h"

#include "game/section00/camera.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sound_interface.h"
#include "game/section23/camera_leave.h"
#include "game/section24/addresses.h"
#include "recorded.h"
#include "runtime/guest_call.h"
#include "runtime/guest_function_lookup.h"
#include "runtime/guest_memory.h"

namespace mips = formats::mips;
namespace s0 = game::section00;
namespace s23 = game::section23;
using namespace game::section24;

namespace camera_leave {

constexpr std::uint32_t kCameraRecordSize = 52;
constexpr std::int32_t kTargetY = 0x04;
constexpr std::int32_t kPitch = 0x18;
constexpr std::int32_t kDistance = 0x30;

constexpr float kStartPitch = 40.0f;
constexpr float kStartDistance = 1000.0f;
constexpr float kLowestPitch = 25.0f;
constexpr float kClosestDistance = 400.0f;
constexpr float kDistanceStep = 20.0f;
constexpr float kRiseStep = 2.0f;
constexpr float kHighestTarget = 60.0f;
constexpr std::int32_t kFirstZoomPhase = 3;

// The stores the recorder carries on between ticks: the lowered pitch and distance and the raised
// target height; the limits land at ticks.
constexpr StoreTag kZoomStore{1, 0};

}  // namespace camera_leave

void velm_s24_camera_reset(std::uint8_t* rdram, guest_context* ctx) {
    using namespace camera_leave;
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    s23::set_start_view(s0::velm_camera{GuestMemory{rdram}, s0::kSceneRecords + kCameraRecordSize * n}, kStartPitch,
                        kStartDistance);
}

// From the end of play on, each a tick: the pitch sinks by the step of the section's data (in
// double precision) unless it is down to its limit, the distance closes in by 20 unless it is down
// to 400, and the target rises by 2 up to 60. The three moved values are stored where the native
// recorder keeps them within their limits between ticks (kZoomPitchStore, kZoomDistanceStore,
// kZoomHeightStore).
void velm_s24_camera_results_zoom(std::uint8_t* rdram, guest_context* ctx) {
    using namespace camera_leave;
    const std::uint32_t routine = fn::velm_s24_camera_results_zoom;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    constexpr std::uint32_t kLowerPitch = 0x58;
    constexpr std::uint32_t kDistanceBlock = 0x70;
    constexpr std::uint32_t kCloseIn = kDistanceBlock + 0x24;
    constexpr std::uint32_t kRise = 0xA8;
    constexpr std::uint32_t kRaised = 0xD8;
    constexpr std::uint32_t kReturn = 0xDC;
    static_assert(routine + 0x6C == kZoomPitchStore && routine + kCloseIn + 0x10 == kZoomDistanceStore &&
                  routine + kRaised == kZoomHeightStore);
    const Gpr n = r.gpr(reg::a0);
    const Gpr phase = r.lw(reg::t6, kPhase);
    const Gpr during_play = r.unreported_result(reg::at, phase.s32() < kFirstZoomPhase ? 1 : 0);  // slti
    if (!r.branch(during_play.u32() != 0, kReturn)) {
        // The record's address: n x 52 by shifts and adds, onto the records' base.
        Gpr offset = r.let(reg::t7, n << 1);
        offset = offset + n;
        offset = offset << 2;
        offset = offset + n;
        offset = offset << 2;
        Gpr base = r.lui(reg::t8, mips::high(s0::kSceneRecords));
        base = base + mips::low(s0::kSceneRecords);
        const Gpr camera = r.let(reg::v0, offset + base);

        const Single pitch = r.lwc1(4, kPitch, camera);
        const Single lowest = float_constant(r, 6, kLowestPitch);
        r.unreported([] {});  // c.le.s pitch, lowest
        if (!r.branch(!(pitch.value() <= lowest.value()), kLowerPitch)) {
            r.swc1(lowest, kPitch, camera);
            r.jump(kDistanceBlock);
        } else {
            const Double wide = r.let(8, game::recording::to_double(pitch));
            const Double step = r.ldc1(10, kZoomPitchStep);
            const Double lowered = r.let(16, wide - step);
            r.swc1(r.let(18, game::recording::to_single(lowered)), kPitch, camera, kZoomStore);
            block(r, routine, kDistanceBlock);
        }

        r.at(kDistanceBlock);
        const Single distance = r.lwc1(4, kDistance, camera);
        const Single closest = float_constant(r, 6, kClosestDistance);
        r.unreported([] {});  // c.le.s distance, closest
        if (!r.branch(!(distance.value() <= closest.value()), kCloseIn)) {
            r.swc1(closest, kDistance, camera);
            r.jump(kRise);
        } else {
            const Single now = r.lwc1(8, kDistance, camera);
            const Single step = float_constant(r, 10, kDistanceStep);
            r.swc1(r.let(16, now - step), kDistance, camera, kZoomStore);
            block(r, routine, kRise);
        }

        r.at(kRise);
        const Single height = r.lwc1(4, kTargetY, camera);
        const Single rise = float_constant(r, 6, kRiseStep);
        const Single raised = r.let(8, height + rise);
        const Single highest = float_constant(r, 10, kHighestTarget);
        r.unreported([] {});  // c.le.s highest, raised
        if (!r.branch(!(highest.value() <= raised.value()), kRaised)) {
            r.swc1(highest, kTargetY, camera);
            r.jump(kReturn);
        } else {
            r.swc1(raised, kTargetY, camera, kZoomStore);
            block(r, routine, kReturn);
        }
    }
    r.at(kReturn);
    r.ret();
}

// The fade to white and the countdown end together, sixteen ticks on; the mode's argument 1 leads
// to the text pages, any other to the framework's selection program. The voice unit stops
// listening and the voice manager forgets the minigame's words.
void velm_s24_leave(std::uint8_t* rdram, guest_context* ctx) {
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_leave);
    s23::leave_fade_and_next_mode(r, kLeaveCountdown);
    // The voice services are the tests' to answer, as the update process's voice calls are.
    r.call(s0::fn::velm_voice_stop, get_function(s0::fn::velm_voice_stop), CallFlag::dropped);
    r.call(s0::fn::velm_voice_forget_settings, get_function(s0::fn::velm_voice_forget_settings), CallFlag::dropped);
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(24); });
}
