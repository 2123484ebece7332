// The game's per-tick cutscene maths as the native cutscene timeline runs it inside a slice, and the
// value hooks through which the game's object motion follows the slice meanwhile.
#include "native/cutscene_timeline.h"
#include "native/native_hooks_internal.h"
#include "native/ordinary_camera.h"
#include "native/per_tick_hooks.h"
#include "native/simulation_scope.h"

#include "game/section00/camera.h"
#include "game/section00/matrix.h"
#include "game/section00/resource_manager.h"
#include "game/section03/cutscene_lifecycle.h"
#include "game/section03/cutscene_state.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_module.h"
#include "platform/thread_scratch.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <vector>

namespace velm::native_cutscene {

namespace cutscene_equations {

// The section-3 steps the equations run: the participants' and the cutscene cameras'.
constexpr std::uint32_t kParticipantStep = game::section03::fn::velm_cutscene_actors_step;
constexpr std::uint32_t kCameraStep = game::section03::fn::velm_cutscene_cameras_step;
constexpr std::uint32_t kViewPointSet = game::section03::fn::velm_view_point_set;
// The first cutscene camera's words +56..+64: where the view point stands.
constexpr std::uint32_t kViewPointSource = kCameraControllers + 56;
// The work block's vertical velocity.
constexpr std::uint32_t kVerticalSpeed = game::section03::velm_object_work::velocity_offset(1);
constexpr float kTerminalSpeed = -48.0f;

struct GravityRecord {
    std::uint32_t key;
    float speed;
    float displacement;
};

// This thread's evaluation: the image it runs on and the gravity steps taken so far.
struct Evaluation {
    std::uint8_t* image = nullptr;
    std::vector<GravityRecord> gravity;
};
thread_local platform::ThreadScratch<Evaluation> t_evaluation;

class EvaluationScope {
public:
    explicit EvaluationScope(std::uint8_t* image) {
        t_evaluation->image = image;
        t_evaluation->gravity.clear();
    }
    ~EvaluationScope() {
        t_evaluation->image = nullptr;
        t_evaluation->gravity.clear();
    }
    EvaluationScope(const EvaluationScope&) = delete;
    EvaluationScope& operator=(const EvaluationScope&) = delete;
};

const GravityRecord* gravity_record(std::uint32_t key, std::uint32_t speed_bits) {
    for (const GravityRecord& r : t_evaluation->gravity) {
        if (r.key == key && std::bit_cast<std::uint32_t>(r.speed) == speed_bits) {
            return &r;
        }
    }
    return nullptr;
}

}  // namespace cutscene_equations

using namespace cutscene_equations;

void native_cutscene_equations(std::uint8_t* image, guest_context* ctx) {
    if (native_time::native_time_current_slice() == nullptr) {
        throw std::logic_error("Cutscene equations require explicit time");
    }
    if (t_evaluation->image != nullptr) {
        throw std::logic_error("Nested cutscene equations");
    }
    const EvaluationScope evaluation(image);
    const GuestMemory mem{image};
    GuestCall{image, ctx}.call_at(kParticipantStep);
    GuestCall{image, ctx}.call_at(kCameraStep);
    const game::section00::velm_vec3 view_point{mem, kViewPointSource};
    GuestCall{image, ctx}
        .f12(view_point.x)
        .f14(view_point.y)
        .arg(mem.u32(view_point.z.address()))
        .call_at(kViewPointSet);
    for (std::uint32_t k = 0; k < kCameraControllerCount; ++k) {
        const std::uint32_t controller = kCameraControllers + kCameraControllerSize * k;
        const game::section03::velm_cutscene_camera_controller c{mem, controller};
        const auto state = static_cast<std::uint16_t>(c.state.get());
        if (c.in_use != 0 && (state == 0 || state == 2)) {
            GuestCall{image, ctx}
                .arg(native_camera::kCameraRecords + native_camera::kCameraRecordSize * k)
                .call_at(game::section00::fn::velm_camera_orbit_position);
        }
    }
}

bool velm_native_in_cutscene_equations() { return t_evaluation->image != nullptr; }

float velm_native_cutscene_gravity_step(float speed, float gravity, std::uint32_t key) {
    if (t_evaluation->image == nullptr) {
        return speed - gravity;
    }
    const double c = native_time::native_time_current_fraction();
    float next;
    float displacement;
    if (c == 1.0) {
        next = std::max(kTerminalSpeed, speed - gravity);
        displacement = next;
    } else {
        const double s = speed;
        const double g = gravity;
        next = static_cast<float>(std::max(-48.0, s - g * c));
        displacement = static_cast<float>(std::max(-48.0, s - g * 0.5 * (c + 1.0)) * c);
    }
    t_evaluation->gravity.push_back({key, next, displacement});
    return next;
}

float velm_native_cutscene_probe_speed(float speed, std::uint32_t work_block) {
    if (t_evaluation->image == nullptr) {
        return speed;
    }
    const GravityRecord* r = gravity_record(work_block + kVerticalSpeed, std::bit_cast<std::uint32_t>(speed));
    return r != nullptr ? r->displacement : speed;
}

float velm_native_cutscene_axis_displacement(std::uint32_t participant, std::uint32_t object, std::uint32_t axis,
                                             float velocity, float acceleration) {
    if (t_evaluation->image != nullptr && axis == 4) {
        const GuestMemory mem{t_evaluation->image};
        if (game::section03::velm_cutscene_actor{mem, participant}.jumping != 0) {
            const std::uint32_t key = game::section00::velm_object_record{mem, object}.work + kVerticalSpeed;
            const float scaled = native_time::velm_native_slice_scale_float(acceleration);
            for (const GravityRecord& r : t_evaluation->gravity) {
                if (r.key == key &&
                    std::bit_cast<std::uint32_t>(scaled + r.speed) == std::bit_cast<std::uint32_t>(velocity)) {
                    const double c = native_time::native_time_current_fraction();
                    return static_cast<float>(static_cast<double>(acceleration) * 0.5 * c * (c + 1.0) +
                                              static_cast<double>(r.displacement));
                }
            }
        }
    }
    return native_time::velm_native_slice_displacement(velocity, std::bit_cast<std::uint32_t>(acceleration));
}

}  // namespace velm::native_cutscene
