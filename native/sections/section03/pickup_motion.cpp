// The collected pickup's motion sites and the settle query.
#include "native/preview/pickup_motion.h"

#include "native/model_simulation.h"
#include "native/native_hooks_internal.h"
#include "native/preview/object_support.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_state.h"
#include "native/preview/side_run_guard.h"
#include "native/preview/snapshot_records.h"
#include "native/simulation_scope.h"
#include "native/slice_kinematics.h"
#include "object_update_sites.h"

#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section03/hook_sites.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <stdexcept>

using game::section00::velm_object_record;
using game::section03::velm_object_work;

namespace velm::native_preview {

namespace pickup_motion {

namespace s3 = game::section03;

// The collected state's sites and the object update's height step. The section's site list holds
// the same keys, but it needs the section's generated function list, which the native library
// does not see.
namespace pickup_site {
constexpr std::uint32_t kObjectMoveYSite = object_update_site::kMoveY;
constexpr std::uint32_t kCollectedEntrySite = s3::site::kCollectedEntrySite;
constexpr std::uint32_t kCollectedTurnSite = s3::site::kCollectedTurnSite;
constexpr std::uint32_t kCollectedFallSite = s3::site::kCollectedFallSite;
constexpr std::uint32_t kCollectedTopSite = s3::site::kCollectedTopSite;
constexpr std::uint32_t kCollectedShrinkSite = s3::site::kCollectedShrinkSite;
constexpr std::uint32_t kCollectedEndSite = s3::site::kCollectedEndSite;
constexpr std::uint32_t kCollectedExitSite = s3::site::kCollectedExitSite;
}  // namespace pickup_site

using game::section00::kNoPart;
constexpr float kFallLimit = -48.0f;
constexpr double kSpinPerTick = 20.0;
constexpr std::int32_t kCollectedState = 10;

[[noreturn]] void identity_fails() { throw std::logic_error("Invalid collected pickup motion identity"); }

bool released(const GuestMemory& mem, std::uint32_t object) {
    return (object - kWorldObjectRecords) % 204 == 0 && native_guest_range_in_rdram(object, 204) &&
           mem.s32(object + velm_object_record::kState) == 0 && mem.u32(object + velm_object_record::kWork) == 0 &&
           mem.u32(object + velm_object_record::kPartHandles) == kNoPart;
}

bool pickup_kind(std::int32_t kind) { return kind >= 111 && kind <= 128; }

// The share of the game's step shown at the end of the slice: from the game's values, taken when
// the preview first met them, one tick's length on to the step's end, where the pickup then waits
// for the game's own pass.
double share(const SimulationSlice& slice, const PickupMotionRecord& record) {
    const std::uint64_t end = slice.tick_index * slice.tick_length + slice.end();
    return std::min(static_cast<double>(end - record.anchor) / static_cast<double>(slice.tick_length), 1.0);
}

bool shows_what_it_left(const GuestMemory& mem, const PickupMotionRecord& record) {
    return mem.u32(velm_object_record{mem, record.object}.rotation_y.address()) ==
               std::bit_cast<std::uint32_t>(record.expected_heading) &&
           mem.u32(velm_object_work{mem, record.work}.target_scale.address()) ==
               std::bit_cast<std::uint32_t>(record.expected_scale) &&
           mem.u32(velm_object_work{mem, record.work}.velocity_y.address()) ==
               std::bit_cast<std::uint32_t>(record.expected_vy) &&
           mem.u32(velm_object_work{mem, record.work}.gravity.address()) ==
               std::bit_cast<std::uint32_t>(record.expected_gravity) &&
           mem.u8(velm_object_work{mem, record.work}.first_call.address()) == record.expected_started &&
           mem.u32(record.object + velm_object_record::kWorldPositionY) == std::bit_cast<std::uint32_t>(record.y_shown);
}

float fall_limit_of(float vy, float gravity) { return std::max(vy - gravity, kFallLimit); }

void retire(std::uint32_t object, std::uint32_t work, const SimulationSlice& slice) {
    const std::optional<std::uint32_t> slot = world_object_slot(object);
    if (slot) {
        PickupMotionRecord& record = pickup_motion_records()[*slot];
        if (record.active && record.object == object && record.work == work &&
            record.generation == preview_state().generation && record.tick_index == slice.tick_index &&
            record.tick_length == slice.tick_length && record.last_slice_end == slice.offset &&
            slice.ends_source_tick()) {
            record.active = false;
            return;
        }
    }
    throw std::logic_error("Unreviewed pickup retirement continuation");
}

void capture(std::uint8_t* rdram, guest_context* ctx, PickupMotionRecord& record, std::uint32_t object,
             std::uint32_t work, std::uint32_t model, const SimulationSlice& slice) {
    const GuestMemory mem{rdram};
    native_model::NativeModelSimulation& simulation = native_model::native_model_simulation();
    const std::uint64_t registration = model_serial(model);
    const std::uint64_t animation = native_model::native_model_animation_serial(simulation, model);
    // Until the game's own pass has run the pickup, its values stay the baseline, across the ends of
    // the preview's ticks too: the preview's ticks need not fall on the game's.
    const std::uint64_t count = snapshot_tables().objects_update_count;
    const bool continues = record.active && record.object == object && record.work == work && record.model == model &&
                           record.registration_serial == registration &&
                           record.generation == preview_state().generation && record.tick_length == slice.tick_length &&
                           record.update_count == count && shows_what_it_left(mem, record);
    if (continues) {
        record.animation_serial = animation;
    } else {
        record = PickupMotionRecord{};
        record.object = object;
        record.work = work;
        record.model = model;
        record.kind = mem.s16(velm_object_work{mem, work}.kind.address());
        record.registration_serial = registration;
        record.animation_serial = animation;
        record.generation = preview_state().generation;
        record.tick_index = slice.tick_index;
        record.tick_length = slice.tick_length;
        record.capture_offset = record.last_slice_end = slice.offset;
        record.anchor = slice.tick_index * slice.tick_length + slice.offset;
        record.update_count = count;
        record.heading0 = record.expected_heading = mem.f32(velm_object_record{mem, object}.rotation_y.address());
        record.scale0 = record.expected_scale = mem.f32(velm_object_work{mem, work}.target_scale.address());
        record.vy0 = record.expected_vy = mem.f32(velm_object_work{mem, work}.velocity_y.address());
        record.gravity = record.expected_gravity = mem.f32(velm_object_work{mem, work}.gravity.address());
        record.expected_started = mem.u8(velm_object_work{mem, work}.first_call.address());
        record.y0 = record.y_shown = mem.f32(object + velm_object_record::kWorldPositionY);
        record.vy_target = fall_limit_of(record.vy0, record.gravity);
        record.active = true;
        for (const float value : {record.heading0, record.scale0, record.vy0, record.gravity, record.y0}) {
            if (!std::isfinite(value)) {
                throw std::logic_error("Nonfinite pickup motion baseline");
            }
        }
    }
    record.vy_target = native_pickup_settle_query(rdram, ctx, object, work, record.y0, record.vy0, 0).vertical_speed;
}

int answer_site(std::uint8_t* rdram, guest_context* ctx, PickupMotionRecord& record, std::uint32_t site_key,
                const SimulationSlice& slice) {
    const GuestMemory mem{rdram};
    const double h = share(slice, record);
    switch (site_key) {
        case pickup_site::kObjectMoveYSite: {
            const double v = record.vy0;
            const double a = std::max(static_cast<double>(record.vy_target), 0.0) - v;
            const double moved = native_time::native_time_kinematic_step(v, a, h).displacement;
            ctx->f[0].fl = static_cast<float>(static_cast<double>(record.y0) + moved);
            ctx->f[2].fl = 0.0f;
            record.y_shown = ctx->f[0].fl;
            return 1;
        }
        case pickup_site::kCollectedTurnSite: {
            double angle = static_cast<double>(record.heading0) + kSpinPerTick * h;
            if (angle >= 360.0) {
                angle -= 360.0;
            } else if (angle < 0.0) {
                angle += 360.0;
            }
            ctx->f[0].fl = static_cast<float>(angle);
            ctx->f[12].fl = record.heading0;
            ctx->f[14].fl = static_cast<float>(kSpinPerTick);
            return 1;
        }
        case pickup_site::kCollectedFallSite: {
            // At the step's end this is the settle query's speed, the game's own fall from the
            // baseline, bit for bit.
            const double vy0 = record.vy0;
            mem.set_f32(velm_object_work{mem, record.work}.velocity_y.address(),
                        static_cast<float>(vy0 + (static_cast<double>(record.vy_target) - vy0) * h));
            return 1;
        }
        case pickup_site::kCollectedTopSite:
            ctx->f[0].fl = record.vy_target;
            return 0;
        case pickup_site::kCollectedShrinkSite:
            ctx->f[0].d = static_cast<double>(record.scale0) - h * ctx->f[2].d;
            return 1;
        case pickup_site::kCollectedEndSite:
            // The release is the game's own pass's: a slot the preview freed could not be given back.
            return 1;
        case pickup_site::kCollectedExitSite:
            record.expected_heading = mem.f32(velm_object_record{mem, record.object}.rotation_y.address());
            record.expected_scale = mem.f32(velm_object_work{mem, record.work}.target_scale.address());
            record.expected_vy = mem.f32(velm_object_work{mem, record.work}.velocity_y.address());
            record.expected_gravity = mem.f32(velm_object_work{mem, record.work}.gravity.address());
            record.expected_started = mem.u8(velm_object_work{mem, record.work}.first_call.address());
            record.last_slice_end = slice.offset + slice.duration;
            record.y_shown = mem.f32(record.object + velm_object_record::kWorldPositionY);
            return 0;
        default:
            return 0;
    }
}

}  // namespace pickup_motion

using namespace pickup_motion;

std::array<PickupMotionRecord, 570>& pickup_motion_records() {
    static std::array<PickupMotionRecord, 570> records{};
    return records;
}

bool native_pickup_motion_sites(std::uint32_t site_key) {
    switch (site_key) {
        case pickup_site::kCollectedEntrySite:
        case pickup_site::kCollectedTurnSite:
        case pickup_site::kCollectedFallSite:
        case pickup_site::kCollectedTopSite:
        case pickup_site::kCollectedShrinkSite:
        case pickup_site::kCollectedEndSite:
        case pickup_site::kCollectedExitSite:
            return true;
        default:
            return false;
    }
}

int native_pickup_motion_site(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site_key) {
    const SimulationSlice* slice = native_time::native_time_current_slice();
    if (slice == nullptr || (site_key != pickup_site::kObjectMoveYSite && !native_pickup_motion_sites(site_key))) {
        return 0;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t object = mem.u32(s3::kCurrentObject);
    const std::uint32_t work = mem.u32(s3::kCurrentWork);
    if (site_key == pickup_site::kCollectedExitSite) {
        if (object < kWorldObjectRecords) {
            identity_fails();
        }
        if (released(mem, object)) {
            retire(object, work, *slice);
            return 0;
        }
    }
    if (site_key == pickup_site::kObjectMoveYSite &&
        (!native_guest_range_in_rdram(work, 244) || !pickup_kind(mem.s16(velm_object_work{mem, work}.kind.address())) ||
         mem.s32(object + velm_object_record::kState) != kCollectedState)) {
        return 0;
    }
    if (object < kWorldObjectRecords || (object - kWorldObjectRecords) % 204 != 0 ||
        !native_guest_range_in_rdram(object, 204) || !native_guest_range_in_rdram(work, 244) ||
        mem.u32(object + velm_object_record::kWork) != work ||
        !pickup_kind(mem.s16(velm_object_work{mem, work}.kind.address())) ||
        mem.s32(object + velm_object_record::kState) != kCollectedState ||
        mem.u8(velm_object_work{mem, work}.first_call.address()) != 1 ||
        !native_preview_object_supported(rdram, object)) {
        identity_fails();
    }
    const std::optional<std::uint32_t> slot = world_object_slot(object);
    if (!slot) {
        throw std::logic_error("Invalid collected pickup motion slot");
    }
    const std::uint32_t model = mem.u32(object + velm_object_record::kPartHandles);
    PickupMotionRecord& record = pickup_motion_records()[*slot];
    if (site_key == pickup_site::kCollectedEntrySite) {
        capture(rdram, ctx, record, object, work, model, *slice);
        return 0;
    }
    const bool matches = record.active && record.object == object && record.work == work && record.model == model &&
                         record.registration_serial == model_serial(model) &&
                         record.animation_serial == native_model::native_model_animation_serial(
                                                        native_model::native_model_simulation(), model) &&
                         record.generation == preview_state().generation && record.tick_length == slice->tick_length;
    if (!matches) {
        if (site_key == pickup_site::kObjectMoveYSite) {
            return 0;
        }
        throw std::logic_error("Stale pickup motion period");
    }
    return answer_site(rdram, ctx, record, site_key, *slice);
}

PickupSettle native_pickup_settle_query(std::uint8_t* rdram, const guest_context* ctx, std::uint32_t object,
                                        std::uint32_t work, float height, float vertical_speed, std::uint32_t a3_word) {
    const auto sp = static_cast<std::uint32_t>(ctx->r[reg::sp]);
    if (!native_preview_stack_fits(sp)) {
        throw std::logic_error("Invalid pickup settle query stack");
    }
    const GuestMemory mem{rdram};
    const SideRunGuard guard{rdram, native_preview_settle_run_areas(object, work, sp)};
    mem.set_f32(object + velm_object_record::world_position_offset(1), height);
    mem.set_f32(velm_object_work{mem, work}.velocity_y.address(), vertical_speed);
    guest_context copy;
    native_session::native_copy_guest_context(&copy, ctx);
    // The fall routine's fifth argument, its rise step, is a stack argument: no rise.
    constexpr unsigned kRiseArgument = 4;
    mem.set_u32(GuestArgs{rdram, &copy}.slot_address(kRiseArgument), 0);
    // Outside a slice there is no scope to hide (and a suspension would refuse to open).
    std::optional<native_time::SubsystemSuspension> hidden;
    if (native_time::native_time_current_slice() != nullptr) {
        hidden.emplace();
    }
    const GuestCallResult result =
        GuestCall{rdram, &copy}.arg(object).arg(0u).arg(0u).arg(a3_word).call_at(s3::fn::velm_object_fall_and_land);
    return {mem.f32(velm_object_work{mem, work}.velocity_y.address()), result.v0() != 0};
}

void native_pickup_motion_settle(std::uint8_t* rdram, std::uint32_t object, std::uint32_t slot) {
    PickupMotionRecord& record = pickup_motion_records()[slot];
    if (!record.active) {
        return;
    }
    record.active = false;
    const GuestMemory mem{rdram};
    if (record.object != object || record.generation != preview_state().generation ||
        mem.u32(object + velm_object_record::kWork) != record.work ||
        mem.u32(object + velm_object_record::kPartHandles) != record.model ||
        model_serial(record.model) != record.registration_serial || !shows_what_it_left(mem, record)) {
        return;
    }
    mem.set_f32(velm_object_record{mem, object}.rotation_y.address(), record.heading0);
    mem.set_f32(velm_object_work{mem, record.work}.target_scale.address(), record.scale0);
    mem.set_f32(velm_object_work{mem, record.work}.velocity_y.address(), record.vy0);
    mem.set_f32(velm_object_work{mem, record.work}.gravity.address(), record.gravity);
    mem.set_f32(object + velm_object_record::kWorldPositionY, record.y0);
}

}  // namespace velm::native_preview
