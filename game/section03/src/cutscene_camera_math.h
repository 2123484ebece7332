#pragma once
// What the cutscene camera commands and steps share: the controller a script names, the game's
// square root (section 0's), the angles of a vector, and the world module's constants they scale
// by.

#include "game/section00/math.h"
#include "game/section00/random_angles.h"
#include "game/section03/cutscene_state.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include "cutscene_stream.h"

#include <cmath>
#include <cstdint>

namespace game::section03::cutscene_camera_math {

// The number of the camera record the controller at `address` drives, and that record.
inline std::uint32_t camera_of_controller(std::uint32_t address) {
    const std::uint32_t n = (address - kCutsceneControllers) / velm_cutscene_camera_controller::kSize;
    return kCameraRecords + kCameraRecordSize * n;
}

inline velm_cutscene_camera_controller controller_at(GuestMemory mem, std::int16_t number) {
    return velm_cutscene_camera_controllers{mem, kCutsceneControllers}[static_cast<std::uint32_t>(number)];
}

// The address of the controller a command names when it is attached; 0 when it is free or the
// number lies past the four.
inline std::uint32_t attached_controller(GuestMemory mem, std::int16_t number) {
    if (!cutscene_index_in_range(number, kCutsceneControllerCount)) {
        return 0;
    }
    const velm_cutscene_camera_controller c = controller_at(mem, number);
    return c.in_use != 0 ? c.address() : 0u;
}

// Whether actor `number` exists and is in use.
inline bool actor_in_use(GuestMemory mem, std::int16_t number) { return cutscene_actor_in_use(mem, number) != 0; }

inline std::int32_t entry_index(std::int32_t channel, std::int32_t axis) { return kCameraAxes * channel + axis; }

using section00::hardware_sqrt;

inline float atan2_deg(std::uint8_t* rdram, guest_context* ctx, float a, float b) {
    return GuestCall{rdram, ctx}.f12(a).f14(b).call(velm_atan2_deg).f0();
}

struct Vector3 {
    float x, y, z;
};

// The pitch and the yaw of a vector, in degrees.
struct Heading {
    float pitch, yaw;
};
inline Heading heading_of_vector(std::uint8_t* rdram, guest_context* ctx, Vector3 v) {
    const float across = hardware_sqrt(rdram, ctx, v.x * v.x + v.z * v.z);
    return {atan2_deg(rdram, ctx, v.y, across), atan2_deg(rdram, ctx, v.x, v.z)};
}

inline Vector3 channel_vector(const velm_cutscene_camera_controller& c, std::int32_t channel) {
    const std::uint32_t i = static_cast<std::uint32_t>(entry_index(channel, 0));
    return {c.value[i], c.value[i + 1], c.value[i + 2]};
}

inline void set_channel_vector(const velm_cutscene_camera_controller& c, std::int32_t channel, Vector3 v) {
    const std::uint32_t i = static_cast<std::uint32_t>(entry_index(channel, 0));
    c.value[i] = v.x;
    c.value[i + 1] = v.y;
    c.value[i + 2] = v.z;
}

// A stream integer scaled by one of the module's double constants, rounded to float.
inline float scaled(GuestMemory mem, std::int16_t value, std::uint32_t constant) {
    return static_cast<float>(static_cast<double>(value) * mem.f64(constant));
}

}  // namespace game::section03::cutscene_camera_math
