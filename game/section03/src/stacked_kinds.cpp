// The wandering body of kind 132 and its stacked kind-133 parts. A part hit by a projectile passes
// the hit to its owner's contact routine; its own runs only while it has no owner.
#include "game/section03/stacked_kinds.h"

#include "game/section00/sprite_anims.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_update.h"
#include "game/section03/pickup_states.h"
#include "game/section03/walking_kinds.h"
#include "world_kind_steps.h"

#include <array>
#include <cstdint>

using namespace game::section03;

namespace {

constexpr std::uint32_t kBodyList = 0x801FC4D4;
constexpr std::uint32_t kSecondPartList = 0x801FC4BC;
constexpr std::uint32_t kDropList = 0x801FC49C;
constexpr std::uint32_t kDropSpriteScript = 0x801FC490;
constexpr std::uint32_t kDropSpritePart = 2;
constexpr float kBodySpeed = 8.0f;
constexpr std::int16_t kSecondPartTicks = 60;
constexpr std::int16_t kDropTicks = 120;
constexpr float kDropDistance = 200.0f;
constexpr std::uint32_t kWanderProbeMode = 1;
constexpr float kWanderProbeDistance = 50.0f;
constexpr std::int16_t kVanishTicks = 60;
constexpr float kLowerPartHeight = 150.0f;
constexpr float kUpperPartHeight = 300.0f;
constexpr std::int32_t kParts = 2;

// The double constants of one kind's shrink: the step taken each tick and the size below which it
// holds at 0.1; and the stores of the scale the native layer may replace, in the game's order: the
// shrunk x, x held at 0.1, then z and y taking x.
struct Shrink {
    std::uint32_t step;
    std::uint32_t floor;
    std::array<std::uint32_t, 4> sites;
};
constexpr Shrink kPartShrink{
    0x802115B0,
    0x802115B8,
    {site::kPartShrinkSite, site::kPartShrinkFloorSite, site::kPartShrinkZSite, site::kPartShrinkYSite}};
constexpr Shrink kBodyShrink{
    0x802115C0,
    0x802115C8,
    {site::kStackShrinkSite, site::kStackShrinkFloorSite, site::kStackShrinkZSite, site::kStackShrinkYSite}};

// The body's part slots, -1 where it has no part.
bool has_part(const WorldKind& k, std::int32_t part) { return k.work.child[part] != -1; }
velm_object_record part_record(const WorldKind& k, std::int32_t part) {
    return velm_object_record{k.mem(), object_record_address(k.work.child[part])};
}

void stand_still(const WorldKind& k) {
    k.work.velocity_x = 0.0f;
    k.work.velocity_y = 0.0f;
    k.work.velocity_z = 0.0f;
}

// Shrinks by the kind's step each tick and vanishes when the timer runs out.
void shrink_and_vanish(const WorldKind& k, const Shrink& shrink) {
    if (k.work.counter[0] == 0) {
        k.destroy();
        return;
    }
    k.work.counter[0] = static_cast<std::int16_t>(k.work.counter[0] - 1);
    const double s = k.object.scale_x - k.constant(shrink.step);
    k.object.scale_x = k.equation(shrink.sites[0], static_cast<float>(s));
    if (s <= k.constant(shrink.floor)) {
        k.object.scale_x = k.equation(shrink.sites[1], 0.1f);
    }
    k.object.scale_z = k.equation(shrink.sites[2], k.object.scale_x);
    k.object.scale_y = k.equation(shrink.sites[3], k.object.scale_x);
}

void start_dying(const WorldKind& k) {
    stand_still(k);
    k.work.counter[0] = kVanishTicks;
}

void drop_ahead(const WorldKind& k) {
    const WorldPoint at = k.ahead(kDropDistance);
    const std::uint32_t dropped = k.create_group(kDropList, at.x, at.y, at.z, k.work.heading);
    if (dropped == 0) {
        return;
    }
    k.call().arg(dropped).arg(kDropSpritePart).arg(kDropSpriteScript).call(velm_object_part_start_sprite_anim);
    k.call().arg(k.object.address()).arg(dropped).call(velm_object_group_join);
}

// Counts a timer down; true on the tick it reaches 0.
bool runs_out(const GuestField<std::int16_t>& timer) {
    if (timer == 0) {
        return false;
    }
    timer = static_cast<std::int16_t>(timer - 1);
    return timer == 0;
}

}  // namespace

void velm_kind133_contact(std::uint8_t* rdram, guest_context* ctx) { WorldKind{rdram, ctx}.take_hit(kPartStopped); }

void velm_kind133_follow(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind k{rdram, ctx};
    if (k.first_run()) {
        k.start_animation(k.object.address(), 1);
    }
    const velm_object_record owner{k.mem(), object_record_address(k.work.parent)};
    k.object.x = owner.x;
    k.object.y = owner.y + (k.work.child_position != 0 ? kUpperPartHeight : kLowerPartHeight);
    k.object.z = owner.z;
    k.object.rotation_y = k.equation(site::kPartSpinSite, k.wrap(k.object.rotation_y, 2.0f));
}

void velm_kind133_dying(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind k{rdram, ctx};
    if (k.first_run()) {
        start_dying(k);
    }
    shrink_and_vanish(k, kPartShrink);
}

void velm_kind133_update(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_kind133_update, velm_kind133_update)) {
        return;
    }
    if (k.object.state == kBodyWalking) {
        k.call().call(velm_kind133_follow);
    } else if (k.object.state == kBodyDying) {
        k.call().call(velm_kind133_dying);
    }
}

void velm_kind132_spawn(std::uint8_t* rdram, guest_context* ctx) { create_at_spawn_point(rdram, ctx, kBodyList); }

void velm_kind132_contact(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind k{rdram, ctx};
    const std::int32_t code = k.contact_code();
    if (code != kContactHit && code != kContactHitPointsGone) {
        return;
    }
    const auto strike = [&](const velm_object_record& r) {
        if (code == kContactHit) {
            velm_object_work{k.mem(), r.work}.hit_flash = kContactFlashTicks;
        } else {
            k.enter(r, kBodyDying);
            velm_object_work{k.mem(), r.work}.hit_flash = 0;
        }
    };
    strike(k.object);
    for (std::int32_t part = 0; part < kParts; ++part) {
        if (has_part(k, part)) {
            strike(part_record(k, part));
        }
    }
}

void velm_kind132_walk(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind k{rdram, ctx};
    const std::uint32_t body = k.object.address();
    if (k.first_run()) {
        k.work.heading = static_cast<float>(k.random_below(360));
        k.work.speed = kBodySpeed;
        k.work.counter[0] = kSecondPartTicks;
        k.work.counter[1] = kDropTicks;
        k.start_animation(body, 1);
    }
    if (runs_out(k.work.counter[0])) {
        k.call()
            .arg(body)
            .arg(1u)
            .arg(kSecondPartList)
            .arg_float_bits(0.0f)
            .arg_float_bits(0.0f)
            .arg_float_bits(0.0f)
            .arg_float_bits(0.0f)
            .call(velm_object_create_child);
    }
    if (runs_out(k.work.counter[1])) {
        drop_ahead(k);
    }
    if (k.call().arg(body).call(velm_object_has_contact).v0() != 0) {
        k.work.heading = k.call().arg(body).call(velm_object_contact_angle_reversed).f0();
    }
    k.work.velocity_y = 0.0f;
    k.call().arg(body).call(velm_object_set_velocity_from_heading);
    if (k.blocked(kWanderProbeMode, kWanderProbeDistance)) {
        k.work.heading = k.bounced_heading();
    }
    k.object.y = next_position_height(rdram, ctx, body);
    k.object.rotation_y = k.work.heading;
}

void velm_kind132_dying(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind k{rdram, ctx};
    if (k.first_run()) {
        start_dying(k);
        for (std::int32_t part = 0; part < kParts; ++part) {
            if (has_part(k, part)) {
                k.call().arg(k.object.address()).arg(static_cast<std::uint32_t>(part)).call(velm_object_detach_child);
            }
        }
    }
    shrink_and_vanish(k, kBodyShrink);
}

void velm_kind132_update(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_kind132_update, velm_kind132_update)) {
        return;
    }
    if (k.object.state == kBodyWalking) {
        k.call().call(velm_kind132_walk);
    } else if (k.object.state == kBodyDying) {
        k.call().call(velm_kind132_dying);
    }
}
