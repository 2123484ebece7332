#pragma once
// The modern camera in the world: when it may drive camera record 0, and letting go of it. It
// takes the ordinary play modes only, with the player standing in a world scene and nothing else
// (a cutscene, an area change, a special view) owning the camera.

#include "native/modern_camera_orbit.h"

#include "game/section03/world_globals.h"
#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_camera {

inline constexpr std::uint32_t kSpecialViewByte = game::section03::velm_world_globals::kMessagePending;
inline constexpr std::uint32_t kPlayerRecordPointer = game::section03::kPlayerObject;
inline constexpr std::uint32_t kPlayerParamsPointer = game::section03::kPlayerParameters;

// Camera 0's pose in world coordinates as the modern camera last wrote it.
struct NativeCameraPose {
    NativeVec3 target{};
    NativeVec3 eye{};
    NativeVec3 up{};
    std::uint64_t section_generation = 0;
};

struct NativeModernCamera {
    bool active = false;
    std::uint32_t player = 0;
    std::uint64_t section_generation = 0;
    std::uint64_t settings_generation = 0;
    std::uint8_t camera_mode = 0;
    NativeModernOrbit orbit;
    double last_time = 0.0;  // seconds, in the evaluation's own clock
    float shake_offset = 0.0f;
    bool published = false;
    bool blending = false;
    std::int64_t blend_start_ms = 0;
    NativeCameraPose last_pose;
};

const NativeModernCamera& native_modern_camera();

bool native_camera_modern_eligible(std::uint8_t* rdram);

// Drives camera 0 for `dt` seconds: `no_slice` when no slice is open (dt is then a whole tick),
// `image` when it runs on the UI frame's evaluation image. False when it let go instead.
bool native_camera_modern_evaluate(std::uint8_t* rdram, const guest_context* ctx, double dt, bool no_slice, bool image);
// The camera dispatcher's choice: true when the mode function is one the modern camera replaces
// and it drove camera 0; for any other mode function it lets go.
bool native_camera_modern_dispatch(std::uint8_t* rdram, const guest_context* ctx, std::uint32_t mode_function);
bool native_camera_modern_evaluate_image(std::uint8_t* image, const guest_context* ctx, double seconds);

// The camera hook of the mode dispatcher: true while the modern camera owns the camera buttons.
bool native_camera_modern_active(std::uint8_t* rdram);
// At both ends of each Source update: lets go as soon as the scene no longer suits the camera.
void native_camera_source_tick(std::uint8_t* rdram);
// Letting go of camera 0: into the 200 ms blend when a cutscene or special view takes it over
// from a pose the modern camera published, else simply.
void native_camera_modern_leave(std::uint8_t* rdram);
// Around the game's frame build of a native frame: camera 0 shows the blend's pose while it runs.
void native_camera_blend_begin(std::uint8_t* rdram, guest_context* ctx, std::int64_t time, std::uint32_t bank);
void native_camera_blend_end(std::uint8_t* rdram, guest_context* ctx);
inline constexpr std::int64_t kCameraBlendMs = 200;
// Whether the last Source update or dispatcher call saw the special view.
bool native_camera_special_view();
// Every field back to its reset value and the input cleared; at each game reset.
void native_camera_reset();
// Whether the state is set up for the current player and section load.
bool native_camera_modern_is_active();

void install_modern_camera_hooks();
void install_modern_camera_blend_hooks();

}  // namespace velm::native_camera
