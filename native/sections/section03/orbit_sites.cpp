// The orbit and floating-dialogue sites.
#include "native/preview/orbit_sites.h"

#include "native/model_simulation.h"
#include "native/native_hooks_internal.h"

#include "../../src/wrap360.h"
#include "native/preview/object_support.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_section_home.h"
#include "native/preview/preview_state.h"
#include "native/preview/running_test.h"
#include "native/simulation_scope.h"
#include "object_update_sites.h"
#include "side_turn.h"

#include "game/section00/resource_manager.h"
#include "game/section03/area_markers.h"
#include "game/section03/hook_sites.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <cmath>
#include <stdexcept>
#include <utility>

using game::section03::velm_object_work;

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace orbit_sites {

namespace s3 = game::section03;

// The orbit routine 0x801EECF4's steps.
constexpr std::uint32_t kOrbitAdvance = s3::site::kMarkerCircleAngleSite;
constexpr std::uint32_t kOrbitSample = s3::site::kMarkerCircleCosineSite;
constexpr std::uint32_t kOrbitFacing = s3::site::kMarkerCircleYawSite;
// The tilt routine 0x801EEFC8, which a stage's floating dialogue copies.
constexpr std::uint32_t kTiltEntry = s3::fn::velm_area_marker_update;
constexpr std::uint32_t kTiltStep = s3::site::kMarkerBobSite;
constexpr std::uint32_t kTiltEnd = s3::site::kMarkerBobStepSite;
// The turning routine 0x801EEE80.
constexpr std::uint32_t kTurnToPlayer = s3::site::kMarkerTurnSite;
constexpr std::uint32_t kMessageTest = s3::site::kMarkerMessageSite;
constexpr std::uint32_t kTurnDirection = s3::site::kMarkerReturnDirectionSite;
constexpr std::uint32_t kTurnLatch = s3::site::kMarkerReturnTurnSite;
constexpr std::uint32_t kTurnStore = s3::site::kMarkerReturnApplySite;
constexpr std::uint32_t kTurnEnd = s3::site::kMarkerFaceExitSite;

constexpr std::uint32_t kOrbitAngleScale = game::section03::area_marker_doubles::kCirclingRadians;
constexpr std::uint32_t kOrbitTiltScale = game::section03::area_marker_doubles::kBobbingRadians;
constexpr float kOrbitStep = 3.0f;
constexpr float kTiltIncrement = 10.0f;
constexpr double kOrbitRadius = 50.0;
constexpr float kTurnStep = 30.0f;
// The heading each copy of the turning routine saves as the examination starts and turns back to.
constexpr std::uint32_t kSavedHeading = 0x58;

// The world's site a site stands for, and the floating dialogue whose copy of the tilt it is (null
// for the world's own tilt and every other site).
struct SiteKey {
    std::uint32_t key;
    const PreviewFloatingDialogue* dialogue = nullptr;
};

std::optional<SiteKey> section3_key(std::uint32_t site) {
    for (const PreviewSectionHome* home : native_preview_section_homes()) {
        for (const PreviewCopiedSite& copy : home->copied_sites) {
            if (copy.site == site) {
                return SiteKey{copy.world_site};
            }
        }
        if (const PreviewFloatingDialogue* dialogue = home->floating_dialogue) {
            if (site == dialogue->entry || site == dialogue->step || site == dialogue->end) {
                return SiteKey{site == dialogue->entry  ? kTiltEntry
                               : site == dialogue->step ? kTiltStep
                                                        : kTiltEnd,
                               dialogue};
            }
        }
    }
    switch (site) {
        case kOrbitAdvance:
        case kOrbitSample:
        case kOrbitFacing:
        case kTiltEntry:
        case kTiltStep:
        case kTiltEnd:
        case kTurnToPlayer:
        case kMessageTest:
        case kTurnDirection:
        case kTurnLatch:
        case kTurnStore:
        case kTurnEnd:
            return SiteKey{site};
        default:
            return std::nullopt;
    }
}

struct Owner {
    GuestMemory mem;
    std::uint32_t object;
    std::uint32_t work;
    std::uint32_t model;
    std::uint32_t slot;
};

Owner owner(std::uint8_t* rdram, bool dialogue) {
    const GuestMemory mem{rdram};
    const std::uint32_t object = mem.u32(s3::kCurrentObject);
    const std::optional<std::uint32_t> slot = world_object_slot(object);
    if (!slot || !native_preview_object_supported(rdram, object)) {
        throw std::logic_error(dialogue ? "Invalid floating dialogue owner" : "Invalid orbit owner");
    }
    return {mem, object, mem.u32(object + velm_object_record::kWork),
            mem.u32(object + velm_object_record::kPartHandles), *slot};
}

native_model::NativeModelSimulation& simulation() { return native_model::native_model_simulation(); }

// Orbit objects keep the tilt they were born with through the tick they appeared in; a floating
// dialogue keeps its own until its first tick ends.
std::int32_t entry(const Owner& o, const SimulationSlice& slice, bool dialogue) {
    OrbitBirthSample& sample = orbit_tables().births[o.slot];
    const std::uint64_t serial = model_serial(o.model);
    if (!(sample.valid && sample.object == o.object && sample.work == o.work && sample.model == o.model &&
          sample.registration_serial == serial)) {
        const bool fresh = o.mem.u8(velm_object_work{o.mem, o.work}.first_call.address()) == 0;
        const std::int32_t state = o.mem.s32(o.object + velm_object_record::kState);
        const bool fixed = dialogue ? fresh
                                    : fresh && (native_model::native_model_birth_state(simulation(), o.model) ||
                                                state == 1 || state == 2);
        sample = {o.object, o.work, o.model, serial, static_cast<float>(o.mem.s16(o.work + (dialogue ? 0x42 : 0x36))),
                  fixed,    0,      0,       false,  true};
    }
    sample.tick_index = slice.tick_index;
    sample.slice_end = slice.end();
    sample.hold = !dialogue && o.mem.s32(o.object + velm_object_record::kState) == 1 &&
                  o.mem.s16(velm_object_work{o.mem, o.work}.counter[7].address()) == 0;
    return 0;
}

std::int32_t tilt(guest_context* ctx, const Owner& o, const SimulationSlice& slice,
                  const PreviewFloatingDialogue* floating) {
    const bool dialogue = floating != nullptr;
    float a = native_model::native_model_advance_short_angle(o.mem.rdram(), o.model, o.work + (dialogue ? 0x42 : 0x36),
                                                             kTiltIncrement);
    OrbitBirthSample& sample = orbit_tables().births[o.slot];
    if (!sample.valid) {
        throw std::logic_error(dialogue ? "Missing floating dialogue birth sample" : "Missing orbit birth sample");
    }
    if (sample.fixed_start) {
        a = sample.start_angle;
    } else {
        a = wrap360(static_cast<double>(a) + (dialogue ? 350.0 : -10.0));
    }
    ctx->f[12].d = static_cast<double>(a) * o.mem.f64(dialogue ? floating->radians : kOrbitTiltScale);
    if (slice.ends_source_tick()) {
        sample.fixed_start = false;
    }
    return 1;
}

std::int32_t orbit_advance(guest_context* ctx, const Owner& o) {
    const float angle = native_model::native_model_advance_short_angle(
        o.mem.rdram(), o.model, velm_object_work{o.mem, o.work}.counter[0].address(), kOrbitStep);
    ctx->r[reg::v1] = o.mem.s16(velm_object_work{o.mem, o.work}.counter[0].address());
    ctx->r[reg::v0] = guest_sext32(o.work);
    ctx->r[reg::s0] = guest_sext32(o.object);
    ctx->f[20].d = o.mem.f64(kOrbitAngleScale);
    ctx->f[22].d = kOrbitRadius;
    ctx->f[12].d = static_cast<double>(angle) * ctx->f[20].d;
    return 1;
}

float orbit_angle(const Owner& o) {
    return native_model::native_model_angle_sample(simulation(), o.mem.rdram(), o.model,
                                                   velm_object_work{o.mem, o.work}.counter[0].address());
}

// The turn toward the player runs on the side for the heading it would reach this tick; the
// heading moves there along the tick, the short way round.
std::int32_t turn_to_player(guest_context* ctx, const Owner& o) {
    const PreviewSideTurn turn = side_turn::turn_toward_player(ctx, o.mem, o.object, kTurnStep);
    ctx->r[reg::a1] = turn.a1;
    const float turned = turn.turned;
    const float heading = o.mem.f32(velm_object_work{o.mem, o.work}.heading.address());
    const float rate = std::remainder(turned - heading, 360.0f);
    guest_set_fpr_s(ctx, 0,
                    native_model::native_model_latched_angle(
                        o.mem.rdram(), o.model, velm_object_work{o.mem, o.work}.heading.address(), heading, rate));
    return 1;
}

OrbitTurnDirection turn_direction_now(const Owner& o, const SimulationSlice& slice) {
    return {o.object,
            o.work,
            o.model,
            model_serial(o.model),
            native_model::native_model_animation_serial(simulation(), o.model),
            slice.tick_index,
            slice.tick_length,
            slice.offset,
            o.mem.u32(o.work + kSavedHeading),
            o.mem.u32(velm_object_record{o.mem, o.object}.rotation_y.address()),
            0,
            true};
}

bool same_turn(const OrbitTurnDirection& a, const OrbitTurnDirection& b) {
    return a.valid && a.object == b.object && a.work == b.work && a.model == b.model &&
           a.registration_serial == b.registration_serial && a.animation_serial == b.animation_serial &&
           a.tick_index == b.tick_index && a.tick_length == b.tick_length && a.time_mark == b.time_mark &&
           a.work_58 == b.work_58 && a.heading == b.heading;
}

std::int32_t turn_direction(guest_context* ctx, const Owner& o, const SimulationSlice& slice) {
    OrbitTurnDirection& record = orbit_tables().turns[o.slot];
    OrbitTurnDirection now = turn_direction_now(o, slice);
    if (!same_turn(record, now)) {
        guest_context copy;
        native_session::native_copy_guest_context(&copy, ctx);
        {
            const native_time::SubsystemSuspension hidden;
            GuestCall{o.mem.rdram(), &copy}.call_at(s3::fn::velm_angle_turn_direction);
        }
        now.answer = static_cast<std::int32_t>(copy.r[reg::v0]);
        record = now;
    }
    ctx->r[reg::v0] = record.answer;
    return 1;
}

// The turn back moves by its step the way the direction answered; from within a step (no way
// left) the game lands on the saved heading at the tick's end, so the frames go there along the
// tick, the short way, rather than hold the yaw and jump.
std::int32_t turn_latch(guest_context* ctx, const Owner& o) {
    const float yaw = guest_fpr_s(ctx, 12);
    const float way = guest_fpr_s(ctx, 20);
    const float rate =
        way == 0.0f ? std::remainder(o.mem.f32(o.work + kSavedHeading) - yaw, 360.0f) : guest_fpr_s(ctx, 22) * way;
    guest_set_fpr_s(ctx, 0,
                    native_model::native_model_latched_angle(
                        o.mem.rdram(), o.model, velm_object_record{o.mem, o.object}.rotation_y.address(), yaw, rate));
    return 1;
}

std::int32_t message_test(guest_context* ctx, const SimulationSlice& slice, bool copied) {
    if (!slice.ends_source_tick()) {
        ctx->r[reg::v0] = 1;  // as if a message were pending: the tick's last slice decides
        return 0;
    }
    if (copied && ctx->r[reg::v0] == 0) {
        preview_state().command_includes_duration = true;
    }
    return 0;
}

std::int32_t answer(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site, const SiteKey& site_key,
                    const SimulationSlice& slice) {
    const std::uint32_t key = site_key.key;
    const bool dialogue = site_key.dialogue != nullptr;
    const Owner o = owner(rdram, dialogue);
    switch (key) {
        case kTiltEntry:
            return entry(o, slice, dialogue);
        case kTiltStep:
            return tilt(ctx, o, slice, site_key.dialogue);
        case kOrbitAdvance:
            return orbit_advance(ctx, o);
        case kOrbitSample:
            ctx->f[12].d = static_cast<double>(orbit_angle(o)) * ctx->f[20].d;
            ctx->r[reg::s0] = guest_sext32(o.object);
            return 1;
        case kOrbitFacing:
            guest_set_fpr_s(ctx, 0, wrap360(static_cast<double>(orbit_angle(o)) + 90.0));
            return 1;
        case kTurnToPlayer:
            return turn_to_player(ctx, o);
        case kMessageTest:
            return message_test(ctx, slice, site != key);
        case kTurnDirection:
            return turn_direction(ctx, o, slice);
        case kTurnLatch:
            return turn_latch(ctx, o);
        case kTurnStore:
            if (slice.ends_source_tick()) {
                return 0;
            }
            o.mem.set_f32(velm_object_record{o.mem, o.object}.rotation_y.address(), guest_fpr_s(ctx, 0));
            return 1;
        case kTurnEnd:
            if (OrbitTurnDirection& record = orbit_tables().turns[o.slot]; record.valid) {
                record.heading = o.mem.u32(velm_object_record{o.mem, o.object}.rotation_y.address());
                record.time_mark = slice.end();
            }
            return 0;
        default:
            // The ends of the tilt steps: the preview answered the tilt already.
            return 1;
    }
}

}  // namespace orbit_sites

using namespace orbit_sites;

OrbitTables& orbit_tables() {
    static OrbitTables tables;
    return tables;
}

std::optional<std::int32_t> native_preview_orbit_site(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site) {
    const std::optional<SiteKey> key = section3_key(site);
    if (!key) {
        return std::nullopt;
    }
    const SimulationSlice* slice = native_time::native_time_current_slice();
    if (!preview_state().objects_pass || slice == nullptr || !native_gameplay_preview_running(rdram)) {
        return 0;
    }
    return answer(rdram, ctx, site, *key, *slice);
}

bool native_preview_orbit_axis_answer(std::uint8_t* rdram, std::uint32_t site) {
    const SimulationSlice* slice = native_time::native_time_current_slice();
    const GuestMemory mem{rdram};
    const std::uint32_t object = mem.u32(s3::kCurrentObject);
    const std::optional<std::uint32_t> slot = world_object_slot(object);
    if (!preview_state().objects_pass || slice == nullptr || !slot || !native_preview_object_supported(rdram, object)) {
        return false;
    }
    const std::uint32_t work = mem.u32(object + velm_object_record::kWork);
    const std::int16_t kind = mem.s16(velm_object_work{mem, work}.kind.address());
    const OrbitBirthSample& sample = orbit_tables().births[*slot];
    if (kind < 71 || kind > 76 || !sample.valid || sample.object != object || sample.work != work ||
        sample.tick_index != slice->tick_index || sample.slice_end != slice->end()) {
        return false;
    }
    return site == object_update_site::kMoveY || sample.hold;
}

}  // namespace velm::native_preview
