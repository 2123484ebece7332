// The object pass's position answers.
#include "native/preview/object_position_answers.h"

#include "native/model_simulation.h"
#include "native/preview/object_support.h"
#include "native/preview/preview_identity.h"
#include "native/preview/snapshot_records.h"
#include "native/simulation_scope.h"
#include "native/slice_kinematics.h"
#include "object_update_sites.h"

#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "game/section03/pickup_states.h"
#include "runtime/guest_memory.h"

#include <bit>
#include <stdexcept>

using game::section03::velm_object_work;

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace object_position_answers {

namespace s3 = game::section03;
namespace site = object_update_site;

// The scatter record's tail: object +0x9C, +0xA4 and work +0x10, +0x18.
constexpr std::size_t kScatterX = 1;
constexpr std::size_t kScatterZ = 2;
constexpr std::size_t kScatterVelocityX = 4;
constexpr std::size_t kScatterVelocityZ = 6;
constexpr std::size_t kHeight = 0;  // of the shared fields

struct AxisSubject {
    GuestMemory mem;
    std::uint32_t object;
    std::uint32_t work;
    std::uint32_t slot;
    std::uint32_t axis;  // 0 x, 1 y, 2 z
    const SimulationSlice& slice;

    std::int32_t state() const { return mem.s32(object + velm_object_record::kState); }
    bool same_tick(const SnapshotHead& head) const {
        return head.tick_index == slice.tick_index && head.tick_length == slice.tick_length;
    }
    double end() const { return static_cast<double>(slice.offset + slice.duration); }
    // The share of the tick from `since` to the slice's end.
    double progress(std::uint64_t since) const {
        return (end() - static_cast<double>(since)) / static_cast<double>(slice.tick_length);
    }
};

float bits_float(std::uint32_t bits) { return std::bit_cast<float>(bits); }

std::optional<float> scatter_answer(std::uint8_t* rdram, const AxisSubject& a) {
    const PickupScatterSnapshot& record = snapshot_tables().scatter[a.slot];
    if (!record.active || a.state() != s3::pickup_state::kScatter ||
        !native_snapshot_identity_holds(rdram, record.head) || !a.same_tick(record.head)) {
        return std::nullopt;
    }
    const double u = a.progress(record.head.change_offset);
    const ScatterForecast& forecast = record.forecast;
    if (a.axis == 1) {
        const double start = bits_float(record.head.shared_restore[kHeight]);
        return static_cast<float>(start + (bits_float(forecast.y) - start) * u);
    }
    const bool x = a.axis == 0;
    const double start = bits_float(record.scatter.restore[x ? kScatterX : kScatterZ]);
    const double velocity = bits_float(record.scatter.restore[x ? kScatterVelocityX : kScatterVelocityZ]);
    const double target = bits_float(x ? forecast.vx : forecast.vz);
    return static_cast<float>(start +
                              native_time::native_time_kinematic_step(velocity, target - velocity, u).displacement);
}

std::optional<float> hover_answer(std::uint8_t* rdram, const AxisSubject& a) {
    const PickupHoverSnapshot& record = snapshot_tables().hover[a.slot];
    if (!record.active || a.state() != s3::pickup_state::kIdle || !native_snapshot_identity_holds(rdram, record.head)) {
        return std::nullopt;
    }
    const std::uint32_t position = a.object + velm_object_record::kWorldPosition + 4 * a.axis;
    return native_model::native_model_scalar_update(native_model::native_model_simulation(), rdram, record.head.model,
                                                    position, a.mem.f32(position),
                                                    velm_object_work{a.mem, a.work}.velocity(a.axis));
}

bool pickup_work(const AxisSubject& a) {
    if (!native_guest_range_in_rdram(a.work, s3::kObjectWorkSize)) {
        return false;
    }
    const std::int16_t kind = a.mem.s16(velm_object_work{a.mem, a.work}.kind.address());
    return kind >= s3::kFirstPickupKind && kind <= s3::kLastPickupKind;
}

// A carried pickup settling onto the ground after its release; on a parent the game moves it.
std::optional<float> carried_height(std::uint8_t* rdram, const AxisSubject& a) {
    if (a.axis != 1 || !pickup_work(a) || a.state() != s3::pickup_state::kCarried ||
        !native_preview_object_supported(rdram, a.object)) {
        return std::nullopt;
    }
    const PickupAttachedSnapshot& record = snapshot_tables().attached[a.slot];
    if (!record.active) {
        throw std::logic_error("Missing Native pickup settle geometry period");
    }
    if (record.parent != 0) {
        return std::nullopt;
    }
    const double start = bits_float(record.head.shared_restore[kHeight]);
    if (record.settle_speed == 0.0f) {
        return static_cast<float>(start);
    }
    const double velocity = bits_float(record.vy.restore[0]);
    const double u = a.progress(record.head.change_offset);
    return static_cast<float>(
        start + native_time::native_time_kinematic_step(velocity, record.settle_speed - velocity, u).displacement);
}

std::optional<float> periodic_height(std::uint8_t* rdram, const AxisSubject& a) {
    if (a.axis != 1 || !native_guest_range_in_rdram(a.work, s3::kObjectWorkSize) ||
        !native_rise_record_applies(rdram, a.object, a.work) || !native_preview_object_supported(rdram, a.object)) {
        return std::nullopt;
    }
    const PeriodicEffectRecord& record = snapshot_tables().periodic[a.slot];
    if (!record.active) {
        throw std::logic_error("Missing periodic effect geometry period");
    }
    const SnapshotHead& head = record.head;
    return static_cast<float>(bits_float(head.shared_restore[kHeight]) +
                              (a.end() - static_cast<double>(head.change_offset)) * head.rate /
                                  static_cast<double>(a.slice.tick_length));
}

std::uint32_t axis_of(std::uint32_t key) {
    if (key == site::kMoveX) {
        return 0;
    }
    return key == site::kMoveY ? 1 : 2;
}

}  // namespace object_position_answers

using namespace object_position_answers;

bool native_preview_object_axis_answer(std::uint8_t* rdram, guest_context* ctx, std::uint32_t key) {
    const std::optional<SimulationSlice>& slice = preview_state().preview_slice;
    if (!preview_state().objects_pass || !slice || native_time::native_time_current_slice() == nullptr) {
        return false;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t object = mem.u32(s3::kCurrentObject);
    const std::optional<std::uint32_t> slot = world_object_slot(object);
    if (!slot) {
        return false;
    }
    const AxisSubject a{mem, object, mem.u32(object + velm_object_record::kWork), *slot, axis_of(key), *slice};
    std::optional<float> answer = scatter_answer(rdram, a);
    for (const auto next : {hover_answer, carried_height, periodic_height}) {
        if (answer) {
            break;
        }
        answer = next(rdram, a);
    }
    if (!answer) {
        return false;
    }
    guest_set_fpr_s(ctx, 0, *answer);
    guest_set_fpr_s(ctx, 2, 0.0f);
    return true;
}

}  // namespace velm::native_preview
