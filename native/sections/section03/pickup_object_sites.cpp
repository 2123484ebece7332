// The pickup object motion sites.
#include "native/preview/pickup_object_sites.h"

#include "native/model_simulation.h"
#include "native/native_hooks_internal.h"
#include "native/preview/object_support.h"
#include "native/preview/pickup_motion.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_state.h"
#include "native/preview/running_test.h"
#include "native/preview/scatter_forecast.h"
#include "native/preview/snapshot_records.h"
#include "native/preview/stationary_pickups.h"
#include "native/simulation_scope.h"

#include "game/section00/math.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section03/hook_sites.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "game/section03/pickup_collection.h"
#include "game/section03/pickup_states.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <bit>
#include <cstring>
#include <stdexcept>

using game::section03::velm_object_work;

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace pickup_object_sites {

namespace s0 = game::section00;
namespace s3 = game::section03;

constexpr std::uint32_t kIdleTurnSite = s3::site::kPickupIdleTurnSite;
constexpr std::uint32_t kCarriedSite = s3::fn::velm_pickup_state_carried;
constexpr std::uint32_t kScatterSite = s3::fn::velm_object_wander_step;
constexpr std::uint32_t kRevealSite = s3::fn::velm_pickup_state_grow;
constexpr std::uint32_t kRiseSite = s3::fn::velm_pickup_state_rise;
constexpr std::uint32_t kShrinkSite = s3::fn::velm_pickup_state_shrink;
constexpr std::uint32_t kSpinSite = s3::fn::velm_pickup_state_spin_out;
constexpr std::uint32_t kArcSite = s3::fn::velm_pickup_state_ring;
constexpr std::uint32_t kLinkedAnimationSite = s3::fn::velm_pickup_twinkle_update;
constexpr std::uint32_t kPeriodicCallbackSite = s3::fn::velm_sparkle_fall_update;

constexpr std::uint32_t kRevealScale = s3::pickup_doubles::kGrowRadians;
constexpr std::uint32_t kSlowSpinStep = s3::pickup_doubles::kSpinAcceleration;
constexpr std::uint32_t kFastSpinStep = s3::pickup_doubles::kSpinShrinkStep;
constexpr std::uint32_t kArcScaleLevel = s3::pickup_doubles::kRingFlightRadians;
constexpr std::uint32_t kArcScaleTurning = s3::pickup_doubles::kRingCircleRadians;
constexpr float kScatterTurn = 5.0f;
constexpr float kRevealTurn = 5.0f;
constexpr float kArcLevelTurn = 5.0f;
constexpr float kArcTurn = 3.0f;
constexpr float kIdleTurnRate = 4.0f;
constexpr float kArcRadius = 300.0f;
constexpr float kArcHeightBase = 50.0f;
constexpr float kSpinThreshold = 35.0f;
constexpr std::uint32_t kSettleFloor = 0xC2480000;  // -50.0f
// The attached pickup's step builds a matrix below the stack pointer.
constexpr std::uint32_t kMatrixStackBelow = 320;
constexpr std::uint32_t kMatrixStackBytes = 352;
constexpr std::uint32_t kLowestMatrixStack = 0x80000140;

// The scatter tail: object +0x10, work +0x00, +0x10, +0x14, +0x18.
constexpr std::size_t kScatterTurnField = 0;
constexpr std::size_t kScatterWorkFields[] = {3, 4, 5, 6};
constexpr std::uint32_t kScatterWorkOffsets[] = {0x00, 0x10, 0x14, 0x18};
constexpr std::size_t kHeight = 0;      // of the shared fields
constexpr std::size_t kFirstScale = 4;  // of the shared fields

struct Pickup {
    std::uint8_t* rdram;
    guest_context* ctx;
    GuestMemory mem;
    std::uint32_t object;
    std::uint32_t work;
    std::uint32_t slot;
    const SimulationSlice& slice;

    double progress(std::uint64_t since) const {
        return (static_cast<double>(slice.end()) - static_cast<double>(since)) / static_cast<double>(slice.tick_length);
    }
    void set_scale(float v) const {
        mem.set_f32(velm_object_record{mem, object}.scale_x.address(), v);
        mem.set_f32(velm_object_record{mem, object}.scale_y.address(), v);
        mem.set_f32(velm_object_record{mem, object}.scale_z.address(), v);
    }
};

float bits_float(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// A game routine of section 0 on a copy of the registers.
float on_copy(const Pickup& p, std::uint32_t routine, float f12, std::optional<float> f14 = std::nullopt) {
    guest_context copy;
    native_session::native_copy_guest_context(&copy, p.ctx);
    GuestCall call{p.rdram, &copy};
    call.f12(f12);
    if (f14) {
        call.f14(*f14);
    }
    return call.call_at(routine).f0();
}

float angle_add(const Pickup& p, float angle, double turn) {
    return on_copy(p, s0::fn::velm_angle_add_wrap360, angle, static_cast<float>(turn));
}

template <typename Record>
Record& record_of(Record& record, const char* missing) {
    if (!record.active) {
        throw std::logic_error(missing);
    }
    return record;
}

std::int32_t scatter(const Pickup& p) {
    PickupScatterSnapshot& r = record_of(snapshot_tables().scatter[p.slot], "Missing Native scatter period");
    r.forecast = native_scatter_forecast(p.rdram, p.ctx, r);
    const double u = p.progress(r.head.change_offset);
    p.mem.set_f32(velm_object_record{p.mem, p.object}.rotation_y.address(),
                  angle_add(p, bits_float(r.scatter.restore[kScatterTurnField]), kScatterTurn * u));
    const std::uint32_t targets[] = {r.forecast.work_00, r.forecast.vx, r.forecast.vy, r.forecast.vz};
    for (std::size_t i = 0; i < 4; ++i) {
        const double start = bits_float(r.scatter.restore[kScatterWorkFields[i]]);
        p.mem.set_f32(p.work + kScatterWorkOffsets[i],
                      static_cast<float>(start + (static_cast<double>(bits_float(targets[i])) - start) * u));
    }
    guest_set_fpr_s(p.ctx, 0, 0.0f);
    return 1;
}

// On a parent the game's own step runs on the side, with time hidden so that its own call of this
// site finds no slice; the matrix it builds below the stack pointer is put back.
std::int32_t carried_on_parent(const Pickup& p, const PickupAttachedSnapshot& r) {
    if (native_preview_pickup_parent(p.rdram, p.object, p.work) != r.parent) {
        throw std::logic_error("Changed Native pickup attachment parent");
    }
    const auto sp = static_cast<std::uint32_t>(p.ctx->r[reg::sp]);
    const std::uint32_t low = sp - kMatrixStackBelow;
    if (sp < kLowestMatrixStack + kMatrixStackBelow || !native_guest_range_in_rdram(low, kMatrixStackBytes)) {
        throw std::logic_error("Invalid pickup attachment matrix stack");
    }
    std::array<std::uint8_t, kMatrixStackBytes> saved{};
    std::memcpy(saved.data(), p.rdram + (low - kGuestRamBase), saved.size());
    guest_context copy;
    native_session::native_copy_guest_context(&copy, p.ctx);
    {
        const native_time::SubsystemSuspension hidden;
        GuestCall{p.rdram, &copy}.call_at(s3::fn::velm_pickup_state_carried);
    }
    std::memcpy(p.rdram + (low - kGuestRamBase), saved.data(), saved.size());
    return 1;
}

std::int32_t carried(const Pickup& p) {
    PickupAttachedSnapshot& r =
        record_of(snapshot_tables().attached[p.slot], "Missing Native pickup settle Source period");
    if (r.parent != 0) {
        return carried_on_parent(p, r);
    }
    const float start_speed = bits_float(r.vy.restore[0]);
    const PickupSettle settle = native_pickup_settle_query(
        p.rdram, p.ctx, p.object, p.work, bits_float(r.head.shared_restore[kHeight]), start_speed, kSettleFloor);
    r.settle_speed = settle.result_nonzero ? 0.0f : settle.vertical_speed;
    const double u = p.progress(r.head.change_offset);
    p.mem.set_f32(velm_object_work{p.mem, p.work}.velocity_y.address(),
                  static_cast<float>(start_speed + (static_cast<double>(r.settle_speed) - start_speed) * u));
    return 1;
}

std::int32_t reveal(const Pickup& p) {
    const NativeObjectShadow& r =
        record_of(snapshot_tables().reveal[p.slot], "Missing Native pickup reveal Source period");
    const float angle =
        angle_add(p, static_cast<float>(r.reveal_counter), kRevealTurn * p.progress(r.reveal_changed_at));
    p.set_scale(on_copy(p, s0::fn::velm_sinf, static_cast<float>(angle * p.mem.f64(kRevealScale))));
    return 1;
}

const PeriodicEffectRecord& periodic(const Pickup& p) {
    return record_of(snapshot_tables().periodic[p.slot], "Invalid Native rising/shrinking pickup period");
}

std::int32_t shrink(const Pickup& p) {
    const SnapshotHead& head = periodic(p).head;
    const auto v = static_cast<float>(bits_float(head.shared_restore[kFirstScale]) -
                                      p.progress(head.capture_offset) * p.mem.f64(s3::kShrinkStep));
    p.set_scale(v);
    velm_object_work{p.mem, p.work}.shadow_size = v;
    return 1;
}

std::int32_t spin(const Pickup& p) {
    const PickupSpinSnapshot& r = record_of(snapshot_tables().spin[p.slot], "Missing Native pickup spin Source period");
    const std::uint32_t model = r.head.model;
    const float rate = bits_float(r.spin.restore[1]);  // work +0x58
    p.mem.set_f32(velm_object_record{p.mem, p.object}.rotation_y.address(),
                  native_model::native_model_latched_angle(
                      p.rdram, model, velm_object_record{p.mem, p.object}.rotation_y.address(),
                      p.mem.f32(velm_object_record{p.mem, p.object}.rotation_y.address()), rate));
    native_model::NativeModelSimulation& sim = native_model::native_model_simulation();
    if (rate < kSpinThreshold) {
        p.mem.set_f32(velm_object_work{p.mem, p.work}.target_scale.address(),
                      native_model::native_model_scalar_update(
                          sim, p.rdram, model, velm_object_work{p.mem, p.work}.target_scale.address(),
                          p.mem.f32(velm_object_work{p.mem, p.work}.target_scale.address()), p.mem.f64(kSlowSpinStep)));
        return 1;
    }
    const GuestField<float> spin = velm_object_work{p.mem, p.work}.value_float[5];
    const float scale =
        native_model::native_model_scalar_update(sim, p.rdram, model, spin.address(), spin, -p.mem.f64(kFastSpinStep));
    spin = scale;
    guest_context copy;
    native_session::native_copy_guest_context(&copy, p.ctx);
    GuestCall{p.rdram, &copy}.arg(p.object).arg(0u).arg_float_bits(scale).call_at(s3::fn::velm_object_set_scale);
    return 1;
}

std::int32_t arc(const Pickup& p) {
    const PickupArcSnapshot& r = record_of(snapshot_tables().arcs[p.slot], "Missing Native pickup arc Source period");
    const std::int16_t mode = r.arc[0];
    const double u = p.progress(r.arc_changed_at);
    const auto start = static_cast<float>(r.arc[1]);
    float a = mode != 0 ? std::min(angle_add(p, start, kArcTurn * u), static_cast<float>(r.arc[2]))
                        : angle_add(p, start, kArcLevelTurn * u);
    const double k = p.mem.f64(mode != 0 ? kArcScaleTurning : kArcScaleLevel);
    const float s = on_copy(p, s0::fn::velm_sinf, static_cast<float>(a * k));
    const float c = on_copy(p, s0::fn::velm_cosf, static_cast<float>(a * k));
    if (mode != 0) {
        p.mem.set_f32(p.object + velm_object_record::kWorldPosition, kArcRadius * s);
        p.mem.set_f32(p.object + velm_object_record::kWorldPositionZ, kArcRadius * c);
    } else {
        const auto w = static_cast<float>(r.arc[3]);
        const auto h = static_cast<float>(r.arc[4]);
        p.mem.set_f32(p.object + velm_object_record::kWorldPosition, w - w * s);
        p.mem.set_f32(p.object + velm_object_record::kWorldPositionZ, kArcRadius * s);
        p.mem.set_f32(p.object + velm_object_record::kWorldPositionY, (h - kArcHeightBase) * c + kArcHeightBase);
        p.set_scale(2.0f * s);
    }
    guest_set_fpr_s(p.ctx, 0, 0.0f);
    return 1;
}

// The idle turn answers the angle along the tick; a resting pickup's record learns it as its latest
// sample, so the game's pass can tell the turn was the preview's.
std::int32_t idle_turn(std::uint8_t* rdram, guest_context* ctx, const SimulationSlice& slice) {
    const GuestMemory mem{rdram};
    const std::uint32_t object = mem.u32(s3::kCurrentObject);
    const std::uint32_t work = mem.u32(object + velm_object_record::kWork);
    const std::optional<std::uint32_t> slot = world_object_slot(object);
    if (!native_guest_range_in_rdram(work, s3::kObjectWorkSize) ||
        mem.s16(velm_object_work{mem, work}.kind.address()) < s3::kFirstPickupKind ||
        mem.s16(velm_object_work{mem, work}.kind.address()) > s3::kLastPickupKind ||
        mem.s32(object + velm_object_record::kState) != s3::pickup_state::kIdle || !slot ||
        !native_preview_object_supported(rdram, object)) {
        throw std::logic_error("Invalid stationary pickup idle turn");
    }
    const float turn = mem.f32(velm_object_record{mem, object}.rotation_y.address());
    guest_set_fpr_s(ctx, 12, turn);
    guest_set_fpr_s(ctx, 14, kIdleTurnRate);
    guest_set_fpr_s(ctx, 2, 360.0f);
    const float turned = native_model::native_model_latched_angle(
        rdram, mem.u32(object + velm_object_record::kPartHandles), velm_object_record{mem, object}.rotation_y.address(),
        turn, kIdleTurnRate);
    guest_set_fpr_s(ctx, 0, turned);
    const PickupHoverSnapshot& hover = snapshot_tables().hover[*slot];
    if (hover.active && native_snapshot_identity_holds(rdram, hover.head)) {
        return 1;
    }
    StationaryPickupRecord& record = snapshot_tables().stationary[*slot];
    if (!record.valid) {
        throw std::logic_error("Missing stationary pickup Source period");
    }
    record.latest = native_preview_stationary_sample(rdram, object, work);
    record.latest.turn = std::bit_cast<std::uint32_t>(turned);
    record.last_refresh_end = slice.end();
    return 1;
}

std::int32_t callback(std::uint8_t* rdram, std::uint32_t site) {
    if (!native_preview_object_supported(rdram, GuestMemory{rdram}.u32(s3::kCurrentObject))) {
        throw std::logic_error(site == kLinkedAnimationSite ? "Unreviewed linked pickup animation owner"
                                                            : "Unreviewed periodic effect private callback");
    }
    return 1;
}

const char* missing_message(std::uint32_t site) {
    switch (site) {
        case kCarriedSite:
            return "Missing Native pickup settle Source period";
        case kScatterSite:
            return "Missing Native scatter period";
        case kRevealSite:
            return "Missing Native pickup reveal Source period";
        case kRiseSite:
        case kShrinkSite:
            return "Invalid Native rising/shrinking pickup period";
        case kSpinSite:
            return "Missing Native pickup spin Source period";
        case kArcSite:
            return "Missing Native pickup arc Source period";
        default:
            return nullptr;
    }
}

}  // namespace pickup_object_sites

using namespace pickup_object_sites;

std::optional<std::int32_t> native_preview_pickup_object_site(std::uint8_t* rdram, guest_context* ctx,
                                                              std::uint32_t site) {
    const char* missing = missing_message(site);
    if (missing == nullptr && site != kIdleTurnSite && site != kLinkedAnimationSite && site != kPeriodicCallbackSite) {
        return std::nullopt;
    }
    const SimulationSlice* slice = native_time::native_time_current_slice();
    if (!preview_state().objects_pass || slice == nullptr) {
        return std::nullopt;
    }
    if (site == kIdleTurnSite) {
        return native_gameplay_preview_running(rdram) ? std::optional{idle_turn(rdram, ctx, *slice)} : std::nullopt;
    }
    if (site == kLinkedAnimationSite || site == kPeriodicCallbackSite) {
        return callback(rdram, site);
    }
    const GuestMemory mem{rdram};
    const std::uint32_t object = mem.u32(s3::kCurrentObject);
    const std::optional<std::uint32_t> slot = world_object_slot(object);
    if (!native_preview_object_supported(rdram, object) || !slot) {
        throw std::logic_error(missing);
    }
    const Pickup p{rdram, ctx, mem, object, mem.u32(object + velm_object_record::kWork), *slot, *slice};
    switch (site) {
        case kCarriedSite:
            return carried(p);
        case kScatterSite:
            return scatter(p);
        case kRevealSite:
            return reveal(p);
        case kRiseSite:
            periodic(p);
            return 1;
        case kShrinkSite:
            return shrink(p);
        case kSpinSite:
            return spin(p);
        default:
            return arc(p);
    }
}

}  // namespace velm::native_preview
