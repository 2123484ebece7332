// The modern camera driving the game's camera record 0: it reads the player and the game's camera,
// moves its orbit, probes the room through the game's own collision query (putting the query's
// results back afterwards, since the game reads them), writes camera 0 in the game's form, keeps
// the game's shake, and lets the game's orbit routine place the eye. When it lets go while a
// cutscene or special view takes the camera, native frames blend from its last pose into the
// game's camera over 200 ms.
#include "game/section00/addresses.h"
#include "native/modern_camera.h"

#include "native/camera_input.h"
#include "native/game_ram.h"
#include "native/hook_boundary.h"
#include "native/native_hooks_internal.h"
#include "native/ordinary_camera.h"
#include "native/simulation_scope.h"
#include "process_slot_scene.h"

#include "game/section00/camera.h"
#include "game/section00/collision.h"
#include "game/section00/matrix.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "game/section03/addresses.h"
#include "game/section03/camera_follow.h"
#include "game/section03/camera_services.h"
#include "game/section03/player_records.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/native_programs.h"
#include "runtime/overlays.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <optional>

using game::section00::velm_object_record;

namespace velm::native_camera {

NativeModernCamera& native_modern_camera_state();

namespace modern_camera_drive {

namespace s0 = game::section00;

constexpr std::uint32_t kCamera0 = kCameraRecords;
s0::velm_camera camera0(const GuestMemory& mem) { return {mem, kCamera0}; }
constexpr std::uint32_t kRetraceDivider = game::section00::kRetracesPerStep;
constexpr std::uint32_t kPlayerPosition = velm_object_record::kWorldPosition;
constexpr std::uint32_t kPlayerYaw = velm_object_record::rotation_offset(1);
// The game's recentre requests of camera modes 3, 4 and 5.
constexpr std::uint32_t kRecentreRequests[] = {game::section03::camera::kMode3SwingCounter,
                                               game::section03::camera::kMode4Words.swing_counter,
                                               game::section03::camera::kMode5Words.swing_counter};
constexpr std::uint32_t kShakeUpdate = game::section03::fn::velm_camera_shake_update;
constexpr std::uint32_t kStackBelow = 512;
// The collision query's fifteen result words, which the probes overwrite.
constexpr std::uint32_t kQueryResults = s0::collision::kGroundResult;
constexpr std::uint32_t kQueryResultWords = 15;
constexpr float kHeightMin = 20.0f;
constexpr float kHeightMax = 100.0f;
constexpr std::uint32_t kModernModes[] = {game::section03::fn::velm_camera_mode3,
                                          game::section03::fn::velm_camera_mode4,
                                          game::section03::fn::velm_camera_mode5};

NativeVec3 read_vec(const GuestMemory& mem, std::uint32_t address) {
    const game::section00::velm_vec3 vec{mem, address};
    return {vec.x, vec.y, vec.z};
}
void write_vec(const GuestMemory& mem, std::uint32_t address, const NativeVec3& v) {
    const game::section00::velm_vec3 vec{mem, address};
    vec.x = v[0];
    vec.y = v[1];
    vec.z = v[2];
}
NativeVec3 view_point(const GuestMemory& mem) {
    const std::array<std::uint32_t, 3>& view = game::section03::kViewPoint;
    return {mem.f32(view[0]), mem.f32(view[1]), mem.f32(view[2])};
}
bool finite(const NativeVec3& v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// A game routine on camera 0, with a stack below the caller's and, inside a slice, the slice
// hidden so the routine runs as on the console.
void run_game_camera(std::uint8_t* rdram, const guest_context* ctx, std::uint32_t routine) {
    guest_context copy;
    native_session::native_copy_guest_context(&copy, ctx);
    copy.r[reg::sp] = guest_sext32(static_cast<std::uint32_t>(ctx->r[reg::sp]) - kStackBelow);
    std::optional<native_time::SubsystemSuspension> suspension;
    if (native_time::native_time_current_slice() != nullptr) {
        suspension.emplace();
    }
    GuestCall{rdram, &copy}.arg(kCamera0).call_at(routine);
}

// A camera eye at `point` is clear when the game's height query finds ground and ceiling around it
// with room to spare.
bool probe_point(std::uint8_t* rdram, const guest_context* ctx, const NativeVec3& point) {
    const GuestMemory mem{rdram};
    guest_context copy;
    native_session::native_copy_guest_context(&copy, ctx);
    const std::uint32_t sp = static_cast<std::uint32_t>(ctx->r[reg::sp]) - kStackBelow;
    copy.r[reg::sp] = guest_sext32(sp);
    // The height query takes z as a double in the stack slot pair after x and y.
    constexpr unsigned kQueryZArgument = 4;
    mem.set_f64(GuestArgs{rdram, &copy}.slot_address(kQueryZArgument), static_cast<double>(point[2]));
    {
        std::optional<native_time::SubsystemSuspension> suspension;
        if (native_time::native_time_current_slice() != nullptr) {
            suspension.emplace();
        }
        GuestCall{rdram, &copy}.d12(point[0]).d14(point[1]).call_at(s0::fn::velm_collision_query_height);
    }
    const float ground = mem.f32(s0::collision::kGroundResult);
    const float ceiling = mem.f32(s0::collision::kCeilingResult);
    return (mem.u32(s0::collision::kStatus) & 3u) == 0 && std::isfinite(ground) && std::isfinite(ceiling) &&
           ground + kCollisionMargin <= point[1] && point[1] <= ceiling - kCollisionMargin;
}

bool blend_eligible(std::uint8_t* rdram, const NativeModernCamera& camera) {
    namespace scene = native_session::scene;
    if (rdram == nullptr || !scene::section_loaded(kWorldSectionRom) ||
        native_overlay_section_generation(kWorldSectionRom) != camera.last_pose.section_generation) {
        return false;
    }
    const GuestMemory mem{rdram};
    if (!scene::scene_runs(mem, scene::kWorldModule)) {
        return false;
    }
    if (mem.u32(game::section03::kCutsceneRunning) == 0 && mem.u8(kSpecialViewByte) == 0) {
        return false;
    }
    for (const std::uint32_t word :
         {game::section03::velm_world_globals::kWorldMode, game::section03::velm_world_globals::kAreaChangeState,
          game::section03::velm_world_globals::kBlankFrames, game::section00::kFramebufferBackgroundSwitch}) {
        if (mem.u32(word) != 0) {
            return false;
        }
    }
    return mem.u8(game::section03::velm_world_globals::kRoomChangeState) == 0 &&
           mem.u32(game::section00::kUpdatePassSwitch) != 0 && mem.u32(game::section00::kDrawPassSwitch) != 0;
}

void end_blend(NativeModernCamera& camera) {
    camera.blending = false;
    camera.published = false;
    camera.last_pose = {};
    camera.blend_start_ms = 0;
}

float length(const NativeVec3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
NativeVec3 minus(const NativeVec3& a, const NativeVec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
NativeVec3 plus(const NativeVec3& a, const NativeVec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
NativeVec3 mix(const NativeVec3& a, const NativeVec3& b, float s) {
    return {a[0] + (b[0] - a[0]) * s, a[1] + (b[1] - a[1]) * s, a[2] + (b[2] - a[2]) * s};
}

// The blend's restore record: camera 0's target, eye and up as the game had them.
struct BlendRestore {
    std::uint8_t* rdram = nullptr;
    NativeVec3 target{};
    NativeVec3 eye{};
    NativeVec3 up{};
};
BlendRestore g_restore;

}  // namespace modern_camera_drive

using namespace modern_camera_drive;

bool native_camera_modern_evaluate(std::uint8_t* rdram, const guest_context* ctx, double dt, bool no_slice,
                                   bool image) {
    NativeModernCamera& camera = native_modern_camera_state();
    const NativeCameraSettingsRead settings = native_camera_read_settings();
    if (settings.settings.modern == 0 || !native_camera_modern_eligible(rdram)) {
        native_camera_modern_leave(rdram);
        return false;
    }
    const GuestMemory mem{rdram};
    const std::uint8_t mode = game::section00::velm_game_state{mem}.camera_set_up;
    const std::uint32_t player = mem.u32(kPlayerRecordPointer);
    const std::uint64_t generation = native_overlay_section_generation(kWorldSectionRom);
    const NativeVec3 view = view_point(mem);
    const NativeVec3 position = read_vec(mem, player + kPlayerPosition);
    if (!finite(view) || !finite(position)) {
        native_camera_modern_leave(rdram);
        return false;
    }
    NativeModernOrbit& orbit = camera.orbit;
    if (!camera.active || camera.player != player || camera.section_generation != generation ||
        camera.settings_generation != settings.generation) {
        orbit.yaw = camera0(mem).yaw.get();
        orbit.pitch = std::clamp(camera0(mem).pitch.get(), kPitchMin, kPitchMax);
        orbit.focus = plus(view, read_vec(mem, camera0(mem).target_x.address()));
        orbit.target_distance = orbit.saved_distance;
        orbit.current_distance = std::clamp(camera0(mem).distance.get(), 1.0f, kDistanceMax);
        if (!std::isfinite(orbit.yaw) || !std::isfinite(orbit.pitch) || !finite(orbit.focus) ||
            !std::isfinite(orbit.current_distance)) {
            native_camera_modern_leave(rdram);
            return false;
        }
        orbit.height_offset = std::clamp(orbit.focus[1] - position[1], kHeightMin, kHeightMax);
        camera.active = true;
        camera.player = player;
        camera.section_generation = generation;
        camera.settings_generation = settings.generation;
    }
    camera.camera_mode = mode;
    if (!image && mode >= 3 && mode <= 5) {
        const std::uint32_t request = kRecentreRequests[mode - 3];
        if (mem.u16(request) != 0) {
            // The game asked for the camera behind the player; the modern camera does it its way.
            mem.set_u16(request, 0);
            game::section03::player_params(mem).input_lock = 0;
            native_camera_request_recentre();
        }
    }
    double step_dt = dt;
    if (image || no_slice) {
        step_dt = std::max(0.0, dt - camera.last_time);
        camera.last_time = image ? dt : 0.0;
    } else {
        camera.last_time = 0.0;
    }

    NativeOrbitStep step;
    step.dt = static_cast<float>(step_dt);
    step.input = native_camera_take_input(native_camera_now_ms());
    step.settings = settings.settings;
    step.player = position;
    step.player_yaw = mem.f32(player + kPlayerYaw);
    step.retrace_divider = mem.u32(kRetraceDivider);
    std::uint32_t saved[kQueryResultWords];
    for (std::uint32_t i = 0; i < kQueryResultWords; ++i) {
        saved[i] = mem.u32(kQueryResults + 4 * i);
    }
    const bool has_mesh = mem.u32(s0::collision::kCurrentMesh) != 0;
    const auto probe = [&](const NativeVec3& point) { return !has_mesh || probe_point(rdram, ctx, point); };
    native_camera_orbit_step(orbit, step, probe);
    for (std::uint32_t i = 0; i < kQueryResultWords; ++i) {
        mem.set_u32(kQueryResults + 4 * i, saved[i]);
    }

    const NativeVec3 target = minus(orbit.focus, view);
    write_vec(mem, camera0(mem).target_x.address(), target);
    camera0(mem).pitch = orbit.pitch;
    camera0(mem).yaw = orbit.yaw;
    mem.set_u32(camera0(mem).cleared_with_yaw.address(), 0);
    camera0(mem).distance = orbit.current_distance;

    const native_time::SimulationSlice* slice = native_time::native_time_current_slice();
    const bool keep_shake = image || (!no_slice && (slice == nullptr || !slice->ends_source_tick()));
    if (!keep_shake) {
        run_game_camera(rdram, ctx, kShakeUpdate);
        camera.shake_offset = camera0(mem).target_y.get() - (orbit.focus[1] - view[1]);
    }
    camera0(mem).target_y = orbit.focus[1] - view[1] + camera.shake_offset;
    run_game_camera(rdram, ctx, s0::fn::velm_camera_orbit_position);

    camera.published = true;
    camera.last_pose = {plus(view, read_vec(mem, camera0(mem).target_x.address())),
                        plus(view, read_vec(mem, camera0(mem).eye_x.address())),
                        read_vec(mem, camera0(mem).up_x.address()), generation};
    return true;
}

bool native_camera_modern_dispatch(std::uint8_t* rdram, const guest_context* ctx, std::uint32_t mode_function) {
    if (std::find(std::begin(kModernModes), std::end(kModernModes), mode_function) == std::end(kModernModes)) {
        native_camera_modern_leave(rdram);
        return false;
    }
    const native_time::SimulationSlice* slice = native_time::native_time_current_slice();
    if (slice != nullptr) {
        return native_camera_modern_evaluate(rdram, ctx, slice->seconds(), false, false);
    }
    const double tick = static_cast<double>(GuestMemory{rdram}.u32(kRetraceDivider)) / 60.0;
    return native_camera_modern_evaluate(rdram, ctx, tick, true, false);
}

bool native_camera_modern_evaluate_image(std::uint8_t* image, const guest_context* ctx, double seconds) {
    return native_camera_modern_evaluate(image, ctx, seconds, false, true);
}

void native_camera_modern_leave(std::uint8_t* rdram) {
    NativeModernCamera& camera = native_modern_camera_state();
    if (camera.active && camera.published && blend_eligible(rdram, camera)) {
        camera.blending = true;
        camera.blend_start_ms = native_camera_now_ms();
    } else if (!camera.blending) {
        camera.published = false;
    }
    camera.last_time = 0.0;
    camera.active = false;
    native_camera_input_close();
}

void native_camera_blend_begin(std::uint8_t* rdram, guest_context*, std::int64_t, std::uint32_t) {
    NativeModernCamera& camera = native_modern_camera_state();
    g_restore = {};
    if (!camera.blending) {
        return;
    }
    const GuestMemory mem{rdram};
    const NativeCameraPose& from = camera.last_pose;
    const NativeVec3 view = view_point(mem);
    const NativeVec3 target1 = plus(view, read_vec(mem, camera0(mem).target_x.address()));
    const NativeVec3 eye1 = plus(view, read_vec(mem, camera0(mem).eye_x.address()));
    const NativeVec3 up1 = read_vec(mem, camera0(mem).up_x.address());
    const float t = std::clamp(
        static_cast<float>(native_camera_now_ms() - camera.blend_start_ms) / static_cast<float>(kCameraBlendMs), 0.0f,
        1.0f);
    const float j0 = length(minus(from.eye, from.target));
    const float j1 = length(minus(eye1, target1));
    if (native_camera_read_settings().settings.modern == 0 || !blend_eligible(rdram, camera) || t >= 1.0f ||
        j0 < 0.001f || j1 < 0.001f || from.up[1] <= 0.0f || up1[1] <= 0.0f) {
        end_blend(camera);
        return;
    }
    const float s = (3.0f - 2.0f * t) * t * t;
    const float yaw0 = std::atan2(from.eye[0] - from.target[0], from.eye[2] - from.target[2]);
    const float yaw1 = std::atan2(eye1[0] - target1[0], eye1[2] - target1[2]);
    const float dyaw = std::remainder(yaw1 - yaw0, 2.0f * std::numbers::pi_v<float>);
    const float pitch0 = std::asin(std::clamp((from.eye[1] - from.target[1]) / j0, -1.0f, 1.0f));
    const float pitch1 = std::asin(std::clamp((eye1[1] - target1[1]) / j1, -1.0f, 1.0f));
    const float pitch = pitch0 + (pitch1 - pitch0) * s;
    const float yaw = yaw0 + dyaw * s;
    const float j = j0 + (j1 - j0) * s;
    const NativeVec3 target = mix(from.target, target1, s);
    const NativeVec3 eye = plus(target, NativeVec3{j * std::sin(yaw) * std::cos(pitch), j * std::sin(pitch),
                                                   j * std::cos(yaw) * std::cos(pitch)});
    const NativeVec3 up = mix(from.up, up1, s);
    g_restore = {rdram, read_vec(mem, camera0(mem).target_x.address()), read_vec(mem, camera0(mem).eye_x.address()),
                 up1};
    write_vec(mem, camera0(mem).target_x.address(), minus(target, view));
    write_vec(mem, camera0(mem).eye_x.address(), minus(eye, view));
    write_vec(mem, camera0(mem).up_x.address(), up);
}

void native_camera_blend_end(std::uint8_t*, guest_context*) {
    if (g_restore.rdram == nullptr) {
        return;
    }
    const GuestMemory mem{g_restore.rdram};
    write_vec(mem, camera0(mem).target_x.address(), g_restore.target);
    write_vec(mem, camera0(mem).eye_x.address(), g_restore.eye);
    write_vec(mem, camera0(mem).up_x.address(), g_restore.up);
    g_restore = {};
}

void install_modern_camera_blend_hooks() {
    ::native_camera_blend_begin.install(native_session::guarded<native_camera_blend_begin>);
    ::native_camera_blend_end.install(native_session::guarded<native_camera_blend_end>);
}

}  // namespace velm::native_camera
