// The homing shot's hooks inside a slice, on the source sample the model simulation keeps per tick.
#include "native/preview/homing_motion.h"

#include "native/model_simulation.h"
#include "native/preview/homing_sample.h"
#include "native/simulation_scope.h"

#include "game/section00/resource_manager.h"
#include "game/section03/projectile_motion.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <array>
#include <optional>
#include <stdexcept>

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace homing_motion {

namespace s3 = game::section03;
using native_time::SimulationSlice;
using native_time::SourceMotionSample;

constexpr std::uint32_t kObjectModel = velm_object_record::kPartHandles;
constexpr std::uint32_t kObjectWork = velm_object_record::kWork;
constexpr std::uint32_t kObjectX = velm_object_record::kWorldPosition;
constexpr std::uint32_t kWorkAngle = 0x04;
constexpr std::uint32_t kWorkVelocity = 0x10;

const SimulationSlice& current_slice() {
    const SimulationSlice* slice = native_time::native_time_current_slice();
    if (slice == nullptr) {
        throw std::logic_error("Homing motion outside native interval");
    }
    return *slice;
}

double slice_end(const SimulationSlice& slice) { return static_cast<double>(slice.offset + slice.duration); }

// The share of the tick from the sample's instant to the tick's end.
double rest_of_tick(const SimulationSlice& slice, const SourceMotionSample& sample) {
    return static_cast<double>(slice.tick_length - sample.made_at) / static_cast<double>(slice.tick_length);
}

float along(float p, float v, float a, double c, double e) {
    return static_cast<float>(static_cast<double>(p) + static_cast<double>(v) * c +
                              0.5 * static_cast<double>(a) * c * e);
}

// Where the curve ends: at the tick's end the velocity change no longer adds anything.
std::array<float, 3> tick_end_position(const SimulationSlice& slice, const SourceMotionSample& s) {
    const double c = rest_of_tick(slice, s);
    const auto end = [c](float p, float v) {
        return static_cast<float>(static_cast<double>(p) + static_cast<double>(v) * c);
    };
    return {end(s.x, s.vx), end(s.y, s.vy), end(s.z, s.vz)};
}

SourceMotionSample current_sample(std::uint32_t object, std::uint32_t model) {
    const std::optional<SourceMotionSample> sample =
        native_model::native_model_current_source_sample(native_model::native_model_simulation(), model, object);
    if (!sample) {
        throw std::logic_error("Missing homing source sample");
    }
    return *sample;
}

std::uint32_t shot_in_a0(const guest_context* ctx) { return static_cast<std::uint32_t>(ctx->r[reg::a0]); }

}  // namespace homing_motion

using namespace homing_motion;

void native_preview_homing_motion(std::uint8_t* rdram, guest_context* ctx) {
    const SimulationSlice& slice = current_slice();
    const std::uint32_t object = shot_in_a0(ctx);
    const auto work = static_cast<std::uint32_t>(ctx->r[reg::a1]);
    const GuestMemory mem{rdram};
    const std::uint32_t model = mem.u32(object + kObjectModel);
    const std::array<std::uint32_t, 3> tick_start_velocity = {
        mem.u32(work + kWorkVelocity), mem.u32(work + kWorkVelocity + 4), mem.u32(work + kWorkVelocity + 8)};

    const SourceMotionSample s = native_model::native_model_source_sample(
        native_model::native_model_simulation(), rdram, model, object, work,
        [&] { return native_preview_homing_sample(rdram, object, work, ctx, slice); });

    const double tick_length = static_cast<double>(slice.tick_length);
    const double c = (slice_end(slice) - static_cast<double>(s.made_at)) / tick_length;
    const double e = c - rest_of_tick(slice, s);
    mem.set_f32(object + kObjectX, along(s.x, s.vx, s.ax, c, e));
    mem.set_f32(object + kObjectX + 4, along(s.y, s.vy, s.ay, c, e));
    mem.set_f32(object + kObjectX + 8, along(s.z, s.vz, s.az, c, e));

    if (slice.ends_source_tick()) {
        mem.set_f32(work + kWorkVelocity, s.vx);
        mem.set_f32(work + kWorkVelocity + 4, s.vy);
        mem.set_f32(work + kWorkVelocity + 8, s.vz);
    } else {
        for (std::uint32_t i = 0; i < 3; ++i) {
            mem.set_u32(work + kWorkVelocity + 4 * i, tick_start_velocity[i]);
        }
    }
}

float native_preview_homing_sample_field(std::uint8_t* rdram, guest_context* ctx, std::int32_t field) {
    const SimulationSlice& slice = current_slice();
    const std::uint32_t object = shot_in_a0(ctx);
    const SourceMotionSample s = current_sample(object, GuestMemory{rdram}.u32(object + kObjectModel));
    switch (field) {
        case 0:
        case 1:
        case 2:
            return tick_end_position(slice, s)[static_cast<std::size_t>(field)];
        case 3:
            return s.pitch;
        case 4:
            return s.heading;
        case 5: {
            const double made_at = static_cast<double>(s.made_at);
            const double f = (slice_end(slice) - made_at) / (static_cast<double>(slice.tick_length) - made_at);
            return static_cast<float>(static_cast<double>(s.heading) +
                                      (1.0 - f) * static_cast<double>(s.heading_error));
        }
        default:
            throw std::logic_error("Invalid homing sample field");
    }
}

std::uint32_t native_preview_homing_target_search(std::uint8_t* rdram, guest_context* ctx) {
    const SimulationSlice& slice = current_slice();
    const std::uint32_t object = shot_in_a0(ctx);
    const GuestMemory mem{rdram};
    const std::uint32_t work = mem.u32(object + kObjectWork);
    const SourceMotionSample s = current_sample(object, mem.u32(object + kObjectModel));

    // The shot's own words come back even when the search throws, so no end-of-tick value leaks.
    struct Restore {
        const GuestMemory& mem;
        std::uint32_t object, work;
        std::array<std::uint32_t, 3> position;
        std::uint32_t angle;
        ~Restore() {
            for (std::uint32_t i = 0; i < 3; ++i) {
                mem.set_u32(object + kObjectX + 4 * i, position[i]);
            }
            mem.set_u32(work + kWorkAngle, angle);
        }
    } const restore{mem,
                    object,
                    work,
                    {mem.u32(object + kObjectX), mem.u32(object + kObjectX + 4), mem.u32(object + kObjectX + 8)},
                    mem.u32(work + kWorkAngle)};

    const std::array<float, 3> end = tick_end_position(slice, s);
    for (std::uint32_t i = 0; i < 3; ++i) {
        mem.set_f32(object + kObjectX + 4 * i, end[i]);
    }
    mem.set_f32(work + kWorkAngle, s.pitch);
    return GuestCall{rdram, ctx}.arg(object).call_at(s3::fn::velm_homing_find_target).v0();
}

void native_preview_homing_commit(std::uint8_t* rdram, std::uint32_t object) {
    const std::uint32_t model = GuestMemory{rdram}.u32(object + kObjectModel);
    native_model::native_model_commit_source_sample(native_model::native_model_simulation(), rdram, model, object);
}

}  // namespace velm::native_preview
