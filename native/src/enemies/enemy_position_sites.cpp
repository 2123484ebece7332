// The enemy evaluation at the object update's position sites.

#include "native/enemies/enemy_position_sites.h"

#include "enemy_section_home.h"

#include "native/enemies/enemy_entry_hook.h"
#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_parent_scopes.h"
#include "native/enemies/enemy_parents.h"
#include "native/enemies/enemy_preview_services.h"
#include "native/enemies/enemy_recording.h"
#include "native/enemies/enemy_stores.h"
#include "native/enemies/enemy_validity.h"
#include "native/enemies/enemy_work_fields.h"
#include "native/native_hooks_internal.h"
#include "native/simulation_scope.h"

#include "game/section00/math.h"
#include "game/section00/model_instance.h"
#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"
#include "runtime/sections.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <stdexcept>

using game::section03::velm_object_work;

using game::section00::velm_object_record;

namespace velm::native_enemy {

namespace enemy_position_sites {

constexpr std::uint32_t kRotationXOffset = velm_object_record::rotation_offset(0);
constexpr std::uint32_t kYawOffset = velm_object_record::rotation_offset(1);
constexpr std::uint32_t kRotationZOffset = velm_object_record::rotation_offset(2);
constexpr std::uint32_t kStateOffset = velm_object_record::kState;
constexpr std::uint32_t kPositionOffset = velm_object_record::kWorldPosition;
constexpr std::uint32_t kWorkHeadingOffset = velm_object_work::kHeading;
constexpr std::uint32_t kWorkVelocityOffset = velm_object_work::kVelocity;
constexpr std::uint32_t kFadeFlagOffset = velm_object_work::kScaled;
constexpr std::uint32_t kModelFadeWordOffset = game::section00::velm_model_instance::kOpacityFlag;
constexpr std::uint32_t kModelFadeOffset = game::section00::velm_model_instance::kOpacity;

// The world's position sites, x, y and z, from the home that lists them (asked at every step of
// every object: found once).
const std::array<std::uint32_t, 3>& position_sites() {
    static const std::array<std::uint32_t, 3>* const sites = [] {
        for (const EnemySectionHome* home : native_enemy_section_homes()) {
            if (home->position_sites != nullptr) {
                return home->position_sites;
            }
        }
        throw std::logic_error("the natives were built without the world section's enemy home");
    }();
    return *sites;
}

bool kind_in(std::uint32_t kind, std::initializer_list<std::uint32_t> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

struct Site {
    std::uint8_t* rdram;
    GuestMemory mem;
    guest_context* ctx;
    Period& r;
    const native_time::SimulationSlice& slice;
    double u;
    std::uint32_t object;
    std::uint32_t work;
    std::uint32_t kind;
    std::int32_t state;
};

void write_float_ramps(const Site& s) {
    for (EnemyFloatRamp& ramp : s.r.float_ramps) {
        const std::uint32_t address = ramp.object + static_cast<std::uint32_t>(ramp.field_offset);
        if (!native_enemy_float_ramp_valid(s.rdram, ramp)) {
            continue;
        }
        const float v = s.mem.f32(address);
        if (!std::isfinite(v)) {
            continue;
        }
        const double j = static_cast<double>(s.slice.offset + s.slice.duration - ramp.clock_origin) /
                         static_cast<double>(ramp.clock_length);
        float value = 0.0f;
        if (std::bit_cast<std::uint32_t>(v) == ramp.written_bits) {
            value = j == 1.0 ? ramp.end : static_cast<float>(j * ramp.change + ramp.line_start);
        } else {
            ramp.line_start = static_cast<double>(v) - ramp.change * ramp.last_fraction;
            ramp.end = static_cast<float>(ramp.line_start + ramp.change);
            value = static_cast<float>((j - ramp.last_fraction) * ramp.change + static_cast<double>(v));
        }
        s.mem.set_f32(address, value);
        ramp.written_bits = std::bit_cast<std::uint32_t>(value);
        ramp.last_fraction = j;
    }
}

void write_fade(const Site& s) {
    if (!s.r.fade) {
        return;
    }
    const float f = s.r.fade->evaluate(s.u);
    s.mem.set_f32(s.r.identity.model + kModelFadeOffset, f);
    s.mem.set_u32(s.r.identity.model + kModelFadeWordOffset, f != 1.0f ? 1u : 0u);
    s.mem.set_u8(s.work + kFadeFlagOffset, f < 1.0f || std::isnan(f) ? 1u : 0u);
    s.r.fade->latest = f;
}

void set_position(const Site& s, float x, float y, float z) {
    s.mem.set_f32(s.object + kPositionOffset, x);
    s.mem.set_f32(s.object + kPositionOffset + 4, y);
    s.mem.set_f32(s.object + kPositionOffset + 8, z);
}

void copy_position(const Site& s, std::uint32_t parent) {
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        s.mem.set_f32(s.object + kPositionOffset + 4 * axis, s.mem.f32(parent + kPositionOffset + 4 * axis));
    }
}

void copy_word(const Site& s, std::uint32_t parent, std::uint32_t offset) {
    s.mem.set_u32(s.object + offset, s.mem.u32(parent + offset));
}

std::int32_t pool_index(std::uint32_t object) {
    return static_cast<std::int32_t>((object - game::section00::objects::kArray) /
                                     game::section00::objects::kRecordSize);
}

bool parent_holds(const Site& s) {
    const EnemyActorLookup parent = native_enemy_lookup_index(s.rdram, pool_index(s.r.parent_identity.object));
    return parent.found && parent.identity == s.r.parent_identity;
}

void replay_own(const Site& s) {
    if (s.r.routine != nullptr) {
        native_enemy_replay_routine(s.rdram, s.ctx, s.r.routine);
    }
}

void special_parent(const Site& s) {
    if (!s.r.has_parent || !native_enemy_has_special_parent(s.rdram, s.r.identity) ||
        s.mem.s16(velm_object_work{s.mem, s.work}.parent.address()) != pool_index(s.r.parent_identity.object) ||
        !parent_holds(s)) {
        return;
    }
    const std::uint32_t p = s.r.parent_identity.object;
    switch (s.kind) {
        case 133: {
            const float h = velm_object_work{s.mem, s.work}.child_position != 0 ? 300.0f : 150.0f;
            set_position(s, s.mem.f32(p + kPositionOffset), s.mem.f32(p + kPositionOffset + 4) + h,
                         s.mem.f32(p + kPositionOffset + 8));
            for (std::uint32_t axis = 0; axis < 3; ++axis) {
                s.r.output_position[axis] = s.mem.f32(s.object + kPositionOffset + 4 * axis);
            }
            break;
        }
        case 527:
            s.r.output_position[1] = s.mem.f32(p + kPositionOffset + 4) + s.r.follow_offset[1];
            s.mem.set_f32(s.object + kPositionOffset + 4, s.r.output_position[1]);
            break;
        case 528:
            copy_word(s, p, kYawOffset);
            s.r.yaw_end = s.r.yaw_start = s.mem.f32(s.object + kYawOffset);
            s.r.yaw_change = 0.0f;
            break;
        case 564:
            replay_own(s);
            for (std::uint32_t axis = 0; axis < 3; ++axis) {
                s.r.output_position[axis] = s.mem.f32(s.object + kPositionOffset + 4 * axis);
            }
            break;
        default:
            break;
    }
}

bool rider_follows(const Site& s) {
    const std::int16_t h34 = s.mem.s16(s.work + work_counter(0));
    const auto table = [&] { return native_enemy_follows_parent_state(s.rdram, s.r.identity); };
    const std::uint32_t k = s.kind;
    if ((kind_in(k, {268, 292, 299, 333}) && s.mem.s16(s.work + work_counter(1)) == 0) ||
        (kind_in(k, {273, 285, 286, 324}) && s.state == 1)) {
        return true;
    }
    if (k == 329) {
        return (s.state == 1 && h34 == 0) || table();
    }
    if (kind_in(k, {338, 349, 353, 361, 405}) && s.state == 1) {
        return true;
    }
    if (k == 401) {
        return s.state != 10 || table();
    }
    if (k == 403) {
        return s.state == 1 || (s.state == 10 && h34 == 0) || table();
    }
    return table();
}

// The game's own sine or cosine of `a`, on a copy of the register file.
float game_trig(const Site& s, std::uint32_t routine, float a) {
    guest_context copy;
    native_session::native_copy_guest_context(&copy, s.ctx);
    return GuestCall{s.rdram, &copy}.f12(a).call_at(routine).f0();
}

// The rider on its circle about the parent as the game's circle places it: the bearing turned by
// the parent's yaw and wrapped once, the angle rounded to single precision, the game's own sine
// and cosine, and single-precision steps; so that where the parent holds, the rider holds on the
// game's bits.
void orbit(const Site& s, std::uint32_t p, std::uint32_t radians, bool with_height) {
    const float r = s.mem.f32(s.work + work_value(4));
    float bearing = s.mem.f32(s.work + work_value(5)) + s.mem.f32(p + kYawOffset);
    if (bearing >= 360.0f) {
        bearing = bearing - 360.0f;
    } else if (bearing < 0.0f) {
        bearing = bearing + 360.0f;
    }
    const auto a = static_cast<float>(static_cast<double>(bearing) * std::bit_cast<double>(s.mem.u64(radians)));
    namespace s0 = game::section00::fn;
    s.mem.set_f32(s.object + kPositionOffset, r * game_trig(s, s0::velm_sinf, a) + s.mem.f32(p + kPositionOffset));
    s.mem.set_f32(s.object + kPositionOffset + 8,
                  r * game_trig(s, s0::velm_cosf, a) + s.mem.f32(p + kPositionOffset + 8));
    if (with_height) {
        const std::int32_t y_address = static_cast<std::int32_t>(s.object + kPositionOffset + 4);
        const auto e = std::find_if(s.r.equations.rbegin(), s.r.equations.rend(),
                                    [&](const Equation& q) { return q.address == y_address; });
        if (e != s.r.equations.rend()) {
            double y = e->evaluate(s.u);
            if (e->kind != 0) {
                y = y - e->bias + s.mem.f32(p + kPositionOffset + 4) - s.mem.f32(s.work + work_value(6));
            }
            s.mem.set_f32(s.object + kPositionOffset + 4, static_cast<float>(y));
        }
    }
    copy_word(s, p, kYawOffset);
}

// The carried children of the twin main creatures: on the parent, lowered by their own height.
void carried_child(const Site& s, std::uint32_t p, const EnemyTwinKinds& twins) {
    const std::int16_t h44 = s.mem.s16(s.work + work_counter(8));
    copy_word(s, p, kYawOffset);
    const bool climbing = s.kind == twins.climber && h44 < 3;
    if (!climbing) {
        copy_position(s, p);
        if (s.state == 1 && (s.kind == twins.first || s.kind == twins.second)) {
            const float y = s.mem.f32(s.object + kPositionOffset + 4) - (s.kind == twins.first ? 73.0f : 158.0f);
            s.mem.set_f32(s.object + kPositionOffset + 4, y);
        }
        if (s.kind == twins.tilted) {
            copy_word(s, p, kRotationXOffset);
            copy_word(s, p, kRotationZOffset);
        }
    }
    if (h44 == 2) {
        s.mem.set_f32(s.object + kPositionOffset + 4, s.mem.f32(p + kPositionOffset + 4) - 330.0f);
    }
}

void follow_with_parent(const Site& s, const EnemySectionRiders& riders) {
    const std::uint32_t p = s.r.parent_identity.object;
    const auto row = std::find_if(riders.motions.begin(), riders.motions.end(), [&](const EnemyRiderMotionRow& m) {
        return m.kind == -1 || m.kind == static_cast<std::int32_t>(s.kind);
    });
    if (row == riders.motions.end()) {
        return;
    }
    switch (row->motion) {
        case EnemyRiderMotion::position:
            copy_position(s, p);
            break;
        case EnemyRiderMotion::pose:
            copy_position(s, p);
            copy_word(s, p, kYawOffset);
            copy_word(s, p, kRotationXOffset);
            break;
        case EnemyRiderMotion::own_routine:
            replay_own(s);
            break;
        case EnemyRiderMotion::orbit:
            orbit(s, p, row->orbit_radians, row->orbit_height);
            break;
        case EnemyRiderMotion::carried:
            carried_child(s, p, riders.twins);
            break;
    }
}

void follow_parent_part(const Site& s, const EnemyPartFollower& follower) {
    const guest_func place = runtime::get_function_by_section_rom(s.r.identity.section_rom, follower.routine);
    if (place == nullptr) {
        return;
    }
    guest_context copy;
    native_session::native_copy_guest_context(&copy, s.ctx);
    copy.r[4] = follower.argument;
    const EnemyReplayScope replay;
    const native_time::SubsystemSuspension suspension;
    place(s.rdram, &copy);
}

void ride(const Site& s) {
    if (!s.r.has_parent || !rider_follows(s) ||
        native_enemy_parent_index(s.rdram, s.r.identity) != pool_index(s.r.parent_identity.object) ||
        !parent_holds(s)) {
        return;
    }
    const std::uint32_t p = s.r.parent_identity.object;
    if (s.kind == 349) {
        s.mem.set_f32(s.object + kPositionOffset + 4, s.r.relative_position[1]);
    }
    const EnemySectionRiders* riders = native_enemy_section_riders(s.r.identity.section_rom);
    if (native_enemy_follows_parent_state(s.rdram, s.r.identity)) {
        follow_with_parent(s, *riders);
    } else if (riders != nullptr && riders->part_follower.kind != 0 && s.kind == riders->part_follower.kind) {
        follow_parent_part(s, riders->part_follower);
    } else if (s.kind == 403) {
        if (s.state == 10) {
            copy_position(s, p);
        }
        copy_word(s, p, kYawOffset);
    } else {
        replay_own(s);
    }
    if (kind_in(s.kind, {292, 299})) {
        s.mem.set_u32(s.object + kYawOffset, s.mem.u32(s.work + kWorkHeadingOffset));
    }
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        s.r.output_position[axis] = s.mem.f32(s.object + kPositionOffset + 4 * axis);
    }
    if (riders != nullptr && native_enemy_kind_listed(riders->own_yaw_kinds, s.kind)) {
        for (const Equation& e : s.r.equations) {
            if (e.address == static_cast<std::int32_t>(s.object + kYawOffset)) {
                s.mem.set_f32(s.object + kYawOffset, e.evaluate(s.u));
            }
        }
    }
    s.r.yaw_end = s.r.yaw_start = s.mem.f32(s.object + kYawOffset);
    s.r.heading_end = s.r.heading_start = s.mem.f32(s.work + kWorkHeadingOffset);
    s.r.yaw_change = 0.0f;
}

void write_state(const Site& s) {
    write_float_ramps(s);
    for (const Equation& e : s.r.equations) {
        s.mem.set_f32(static_cast<std::uint32_t>(e.address), e.evaluate(s.u));
    }
    write_fade(s);
    const EnemySectionRiders* riders = native_enemy_section_riders(s.r.identity.section_rom);
    if (riders != nullptr && riders->placed_at_point.kind != 0 && s.kind == riders->placed_at_point.kind) {
        const EnemyPointPlacement& at = riders->placed_at_point;
        set_position(s, s.mem.f32(at.x), s.mem.f32(at.y), s.mem.f32(at.z));
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            s.r.output_position[axis] = s.mem.f32(s.object + kPositionOffset + 4 * axis);
        }
    }
    const double pose_fraction = static_cast<double>(s.slice.offset + s.slice.duration - s.r.parent_snapshot_origin) /
                                 static_cast<double>(s.slice.tick_length);
    NativeEnemyParentPoseScope pose(s.rdram, s.r, pose_fraction);
    special_parent(s);
    ride(s);
    pose.close();
}

bool has_equation_of(const Period& r, std::uint32_t address) {
    return std::any_of(r.equations.begin(), r.equations.end(),
                       [&](const Equation& e) { return e.address == static_cast<std::int32_t>(address); });
}

float turned(float end, float change, float start, double u) {
    if (u == 1.0 || change == 0.0f) {
        return end;
    }
    return native_enemy_wrap360(static_cast<float>(static_cast<double>(change) * u + static_cast<double>(start)));
}

}  // namespace enemy_position_sites

bool native_enemy_position_site(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site) {
    using namespace enemy_position_sites;
    const EnemyPreviewServices& preview = native_enemy_preview_services();
    const native_time::SimulationSlice* slice = native_time::native_time_current_slice();
    if (preview.in_world_update == nullptr || !preview.in_world_update() || slice == nullptr) {
        return false;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t object = mem.u32(game::section03::kCurrentObject);
    const EnemyActorLookup lookup = native_enemy_actor_lookup(rdram, object);
    const std::optional<std::uint32_t> slot = native_enemy_slot_of(object);
    if (!lookup.found || !slot) {
        return false;
    }
    std::optional<Period>& entry = native_enemy_stores().periods[*slot];
    if (!entry || entry->identity != lookup.identity || entry->tick_index != slice->tick_index ||
        entry->tick_length != slice->tick_length) {
        return false;
    }
    Period& r = *entry;
    const double u = static_cast<double>(static_cast<std::int64_t>(slice->duration + slice->offset - r.origin)) /
                     static_cast<double>(slice->tick_length);
    const std::array<std::uint32_t, 3>& sites = position_sites();
    const std::int32_t axis = site == sites[0] ? 0 : site == sites[1] ? 1 : 2;
    const Site s{
        rdram, mem, ctx, r, *slice, u, object, r.identity.work, r.identity.kind, mem.s32(object + kStateOffset)};
    if (axis == 0) {
        write_state(s);
    }
    const AxisValue value = native_enemy_axis_value(r, u, axis);
    mem.set_f32(r.identity.work + kWorkVelocityOffset + 4 * static_cast<std::uint32_t>(axis), value.velocity);
    guest_set_fpr_s(ctx, 0, value.position);
    // The game's store adds f2 to f0: -0 is the one addend that leaves every f0 as it is, a
    // position of -0 the game stores included (+0 would turn it into +0).
    guest_set_fpr_s(ctx, 2, -0.0f);
    if (axis == 0) {
        if (!has_equation_of(r, object + kYawOffset)) {
            mem.set_f32(object + kYawOffset, turned(r.yaw_end, r.yaw_change, r.yaw_start, u));
        }
        if (!has_equation_of(r, r.identity.work + kWorkHeadingOffset)) {
            mem.set_f32(r.identity.work + kWorkHeadingOffset,
                        turned(r.heading_end, r.heading_change, r.heading_start, u));
        }
    }
    return true;
}

}  // namespace velm::native_enemy
