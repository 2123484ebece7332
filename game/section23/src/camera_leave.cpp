// The minigame's camera and the start of leaving. The zoom runs from the end of play on and closes
// in on the player until it holds at its limits; leaving fades to white over the countdown the
// UPDATE process counts down, and picks the next mode by the mode's argument.
#include "game/section23/camera_leave.h"

#include "game/section00/camera.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sound_interface.h"
#include "game/section23/addresses.h"
#include "game/section23/hook_sites.h"
#include "recorded.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

namespace s0 = game::section00;
using namespace game::section23;

namespace camera_leave {

constexpr std::uint32_t kCameraRecords = game::section00::kSceneRecords;
constexpr std::uint32_t kCameraRecordSize = 52;
// The zoom's pitch step, a double of the section's data.
constexpr std::uint32_t kPitchStep = 0x801C8E10;

constexpr float kStartPitch = 36.0f;
constexpr float kStartDistance = 2200.0f;
constexpr float kDistanceStep = 30.0f;
constexpr float kClosestDistance = 1300.0f;
constexpr float kLowestPitch = 30.0f;

constexpr std::int32_t kFadeStep = 16;
constexpr std::uint32_t kMusicFade = 48;

}  // namespace camera_leave

void velm_s23_camera_reset(std::uint8_t* rdram, guest_context* ctx) {
    using namespace camera_leave;
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    set_start_view(s0::velm_camera{GuestMemory{rdram}, kCameraRecords + kCameraRecordSize * n}, kStartPitch,
                   kStartDistance);
}

// From the end glide on: the distance and then the pitch close in by one step a tick, the pitch
// step in double precision, each stopping on its limit. The two lowered values are stored where the
// native recorder keeps them within their limits between ticks (site::kZoomDistanceStore,
// site::kZoomPitchStore), each in the delay slot of the branch past its limit.
void velm_s23_camera_results_zoom(std::uint8_t* rdram, guest_context* ctx) {
    using namespace camera_leave;
    namespace mips = formats::mips;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s23_camera_results_zoom);
    constexpr std::uint32_t kDistanceBlock = 0x20;
    constexpr std::uint32_t kPitch = 0x6C;
    constexpr std::uint32_t kReturn = 0x9C;
    constexpr std::int32_t kDistance = 0x30;
    constexpr std::int32_t kPitchField = 0x18;
    static_assert(fn::velm_s23_camera_results_zoom + 0x64 == site::kZoomDistanceStore);
    static_assert(fn::velm_s23_camera_results_zoom + 0x94 == site::kZoomPitchStore);
    const Gpr n = r.gpr(reg::a0);
    const Gpr phase = r.lw(reg::t6, kPhase);
    const Gpr before_glide = r.unreported_result(reg::at, phase.s32() < kPhaseGlide ? 1 : 0);
    if (!r.branch(before_glide.u32() != 0, kReturn)) {
        // The record's address: n x 52 by shifts and adds, onto the records' base.
        r.at(kDistanceBlock);
        Gpr offset = r.let(reg::t7, n << 1);
        offset = offset + n;
        offset = offset << 2;
        offset = offset + n;
        offset = offset << 2;
        Gpr base = r.lui(reg::t8, mips::high(kCameraRecords));
        base = base + mips::low(kCameraRecords);
        const Gpr camera = r.let(reg::v0, offset + base);

        const Single distance = r.lwc1(4, kDistance, camera);
        const Single step = float_constant(r, 6, kDistanceStep);
        const Single closer = r.let(8, distance - step);
        const Single closest = float_constant(r, 10, kClosestDistance);
        r.unreported([] {});  // c.le.s closer, closest
        if (!r.branch(!(closer.value() <= closest.value()), kPitch,
                      [&] { r.swc1(closer, kDistance, camera, kMovedStore); })) {
            r.swc1(closest, kDistance, camera);
        }
        r.at(kPitch);
        const Single pitch = r.lwc1(16, kPitchField, camera);
        const Double wide = r.let(18, game::recording::to_double(pitch));
        const Double pitch_step = r.ldc1(4, kPitchStep);
        const Double lowered = r.let(10, wide - pitch_step);
        const Single lowered_single = r.let(8, game::recording::to_single(lowered));
        const Single lowest = float_constant(r, 6, kLowestPitch);
        r.unreported([] {});  // c.le.s lowered, lowest
        if (!r.branch(!(lowered_single.value() <= lowest.value()), kReturn,
                      [&] { r.swc1(lowered_single, kPitchField, camera, kMovedStore); })) {
            r.swc1(lowest, kPitchField, camera);
        }
    }
    r.at(kReturn);
    r.ret();
}

namespace game::section23 {

void set_start_view(const s0::velm_camera& camera, float pitch, float distance) {
    camera.target_x = 0.0f;
    camera.target_y = 0.0f;
    camera.target_z = 0.0f;
    camera.pitch = pitch;
    camera.yaw = 0.0f;
    camera.cleared_with_yaw = 0.0f;
    camera.distance = distance;
}

void leave_fade_and_next_mode(RecordedRoutine& r, std::uint32_t countdown) {
    using namespace camera_leave;
    constexpr std::uint32_t kOtherMode = 0x58;
    constexpr std::uint32_t kSetMode = 0x60;
    r.frame(24);
    r.save(reg::ra, 20);
    game::recording::fade_to_white(r, {s0::fn::velm_fade_set_rect, velm_fade_set_rect},
                                   {s0::fn::velm_fade_set_colour, velm_fade_set_colour}, kFadeStep);
    const Gpr ticks = r.gpr(reg::t6);
    r.call(s0::fn::velm_fade_out_start, velm_fade_out_start, CallFlag::dropped, [&] { r.li(reg::t6, kLeaveTicks); });
    const Gpr high = r.lui(reg::at, formats::mips::high(countdown));
    r.call(s0::fn::velm_game_mode_get_arg, velm_game_mode_get_arg, CallFlag::dropped,
           [&] { r.sw(ticks, formats::mips::low(countdown), high); });
    const Gpr argument = r.gpr(reg::v0);
    const Gpr one = r.li(reg::at, kTextPageModeArgument);
    if (!r.branch(argument.u32() != one.u32(), kOtherMode, [&] { r.li(reg::a0, kTextPageMode); })) {
        r.jump(kSetMode, [&] { r.li(reg::a1, kTextPageModeArgument); });
    } else {
        r.li(reg::a0, kSelectionMode);
        r.li(reg::a1, kSelectionModeArgument);
    }
    r.at(kSetMode);
    r.call(s0::fn::velm_game_mode_set, velm_game_mode_set, CallFlag::dropped);
    r.call(s0::fn::velm_sound_stop_music, velm_sound_stop_music, CallFlag::dropped,
           [&] { r.li(reg::a0, static_cast<std::int32_t>(kMusicFade)); });
}

}  // namespace game::section23

// The fade to white and the countdown end together, sixteen ticks on; the mode's argument 1 leads
// to the text pages, any other to the framework's selection program.
void velm_s23_leave(std::uint8_t* rdram, guest_context* ctx) {
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s23_leave);
    leave_fade_and_next_mode(r, kLeaveCountdown);
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(24); });
}
