// Kind 266, the hopper, and the states it shares with kind 267.
#include "game/section04/hoppers.h"

#include "game/section00/sprite_anims.h"
#include "game/section03/object_motion.h"
#include "game/section04/addresses.h"
#include "game/section04/hook_sites.h"
#include "hopper_steps.h"

using namespace game::section04;
using namespace game::stage_overlays;

namespace hoppers {

constexpr std::uint32_t kScriptSlot = 2;
constexpr float kWatchTurn = 10.0f;
constexpr float kPushSpeed = 7.0f;
constexpr float kNoticeRadius = 700.0f;
constexpr float kHopSpeed = 12.0f;
constexpr float kHopRise = 24.0f;
constexpr float kGravity = 2.0f;
constexpr std::uint32_t kHopSound = 238;
constexpr float kAirbornePushSpeed = 3.0f;
constexpr float kThrowRadius = 400.0f;
constexpr float kLoseRadius = 1000.0f;
constexpr float kLandingRise = 90.0f;
constexpr float kSlideSpeed = 30.0f;
constexpr float kSlideSlowing = 3.0f;

enum Hop : std::int16_t { kRising = 0, kFalling = 1, kLanded = 2, kOnGround = 3 };

constexpr HopperKind kKind266{site::kKind266WatchSlowingSite,
                              site::kKind266LandedSlowingSite,
                              site::kKind266PushSlowingSite,
                              site::kKind266SlideSite,
                              2.0f,
                              7.5f,
                              false};

struct Fields {
    explicit Fields(const EnemyKind& k)
        : step(k.work.counter[0]), knocked(k.work.counter[1]), rise(k.work.value_float[4]) {}
    GuestField<std::int16_t> step;
    GuestField<std::int16_t> knocked;
    // The vertical speed, set aside while the move and the obstacle test run.
    GuestField<float> rise;
};

void push(const EnemyKind& k, const Fields& f, float heading) {
    k.work.heading = heading;
    k.work.speed = kPushSpeed;
    f.knocked = 1;
}

void set_vertical_motion(const EnemyKind& k, float rise) {
    k.call()
        .arg(k.object.address())
        .arg_float_bits(rise)
        .arg_float_bits(kGravity)
        .call_at(game::section03::fn::velm_object_set_vertical_motion);
}

void take_off(const EnemyKind& k) {
    k.work.speed = kHopSpeed;
    set_vertical_motion(k, kHopRise);
    k.play_sound(kHopSound);
    k.start_animation(k.object.address(), 2);
}

std::uint32_t fall_and_land(const EnemyKind& k) {
    return k.call()
        .arg(k.object.address())
        .arg_float_bits(0.0f)
        .arg_float_bits(0.0f)
        .arg_float_bits(0.0f)
        .arg_float_bits(kLandingRise)
        .call_at(game::section03::fn::velm_object_fall_and_land)
        .v0();
}

// The move with the vertical speed kept aside, so that a blocked move keeps it. True when blocked.
bool move_keeping_rise(const EnemyKind& k, const Fields& f) {
    f.rise = k.work.velocity_y;
    k.work.velocity_y = 0.0f;
    k.set_velocity_from_heading();
    const bool blocked = k.walker_blocked();
    k.work.velocity_y = f.rise;
    return blocked;
}

void on_the_ground(const EnemyKind& k, const Fields& f, const HopperKind& kind) {
    if (k.animation_ended()) {
        take_off(k);
        f.step = kRising;
        k.work.heading = k.object.rotation_y;
        return;
    }
    if (f.knocked == 0) {
        k.work.heading = k.turn_toward_player(kWatchTurn);
        k.object.rotation_y = k.work.heading;
    } else {
        k.work.speed = k.equation(kind.push_slowing_site, k.work.speed - 1.0f);
        if (k.work.speed <= kind.push_floor) {
            k.work.speed = kind.push_reset;
            f.knocked = 0;
            k.work.heading = k.object.rotation_y;
        }
    }
    if (kind.throws && k.player_within(kThrowRadius)) {
        k.enter(kHopperThrow);
    }
    if (!k.player_within(kLoseRadius)) {
        k.enter(kHopperWatch);
    }
}

void hop_tail(const EnemyKind& k, const Fields& f, const HopperKind& kind) {
    if (f.step < kLanded) {
        k.hold_animation();
        if (f.knocked == 1) {
            k.work.speed = kAirbornePushSpeed;
        }
    }
    // Kind 267 keeps its heading on the tick it stops to throw.
    const bool turns = !kind.throws || k.object.state != kHopperThrow;
    if (k.has_contact()) {
        if (turns) {
            k.work.heading = k.contact_angle_reversed();
        }
        f.knocked = 1;
    }
    if (move_keeping_rise(k, f)) {
        if (turns) {
            k.work.heading = k.bounce_heading();
        }
        f.knocked = 1;
    }
    if (fall_and_land(k) == 1 && f.step == kFalling) {
        f.step = kLanded;
        k.start_animation(k.object.address(), 4);
    }
}

}  // namespace hoppers

namespace game::section04 {

void hopper_watch(const EnemyKind& k, const HopperKind& kind) {
    using namespace hoppers;
    const Fields f{k};
    if (k.first_run()) {
        k.work.heading = k.object.rotation_y;
        k.work.speed = 0.0f;
        k.work.vertical_speed = 0.0f;
        if (kind.throws) {
            k.work.pitch = 0.0f;
        }
        f.knocked = 0;
        k.start_animation(k.object.address(), 0);
    }
    if (f.knocked == 0) {
        k.work.heading = k.turn_toward_player(kWatchTurn);
    } else {
        k.work.speed = k.equation(kind.watch_slowing_site, k.work.speed - 1.0f);
        if (k.work.speed <= 0.0f) {
            k.work.speed = 0.0f;
            k.work.heading = k.object.rotation_y;
            f.knocked = 0;
        }
    }
    if (k.has_contact()) {
        push(k, f, k.contact_angle_reversed());
    }
    if (f.knocked == 0) {
        k.object.rotation_y = k.work.heading;
    }
    k.set_velocity_from_heading();
    k.set_vertical_velocity_from_pitch();
    if (k.walker_blocked()) {
        push(k, f, k.bounce_heading());
    }
    k.object.y = k.ground_height();
    if (k.player_within(kNoticeRadius)) {
        k.work.heading = k.object.rotation_y;
        k.enter(kHopperHop);
    }
}

void hopper_hop(const EnemyKind& k, const HopperKind& kind) {
    using namespace hoppers;
    const Fields f{k};
    if (k.first_run()) {
        take_off(k);
        f.knocked = 0;
        f.step = kRising;
        f.rise = 0.0f;
    }
    switch (f.step) {
        case kRising:
            if (k.work.velocity_y <= 0.0f) {
                k.start_animation(k.object.address(), 3);
                f.step = kFalling;
            }
            break;
        case kLanded:
            if (k.work.speed > 1.0f) {
                k.work.speed = k.equation(kind.landed_slowing_site, k.work.speed - 1.0f);
            }
            if (k.animation_ended()) {
                k.start_animation(k.object.address(), 1);
                k.work.speed = kHopSpeed;
                f.step = kOnGround;
                if (f.knocked == 1) {
                    f.knocked = 0;
                    k.work.heading = k.object.rotation_y;
                }
            }
            break;
        case kOnGround:
            on_the_ground(k, f, kind);
            break;
        default:
            break;
    }
    hop_tail(k, f, kind);
}

void hopper_knocked_away(const EnemyKind& k, const HopperKind& kind) {
    using namespace hoppers;
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = kSlideSpeed;
        k.work.heading = k.wrap(k.work.contact_direction, 180.0f);
        f.step = 0;
        f.rise = 0.0f;
        k.start_animation(k.object.address(), 3);
        k.hold_animation();
        set_vertical_motion(k, 0.0f);
        if (kind.throws && k.work.child[0] != -1) {
            k.call().arg(k.object.address()).arg(0u).call_at(game::section03::fn::velm_object_detach_child);
        }
    }
    // The obstacle test only stops the slide.
    move_keeping_rise(k, f);
    if (fall_and_land(k) == 1) {
        f.step = 1;
    }
    if (f.step == 1) {
        k.object.y = k.ground_height();
    }
    if (k.work.speed > 0.0f) {
        k.work.speed = k.equation(kind.slide_site, k.work.speed - kSlideSlowing);
    }
    if (k.work.speed <= 0.0f && f.step == 1) {
        k.destroy();
    }
}

std::uint32_t spawn_hopper(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list, std::uint32_t script) {
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, list, false);
    if (created != 0) {
        GuestCall{rdram, ctx}
            .arg(created)
            .arg(hoppers::kScriptSlot)
            .arg(script)
            .call_at(game::section00::fn::velm_object_part_start_sprite_anim);
    }
    return created;
}

}  // namespace game::section04

void velm_s4_kind266_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = spawn_hopper(rdram, ctx, kKind266List, kKind266Script);
    const GuestMemory mem{rdram};
    const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
    const std::int16_t size = spawn.parameter[1];
    if (created != 0 && size != 0) {
        const velm_object_record record{mem, created};
        const auto scale = static_cast<float>(size * mem.f64(kKind266ScaleFactor));
        record.scale_x = scale;
        record.scale_y = scale;
        record.scale_z = scale;
    }
}

void velm_s4_kind266_watch(std::uint8_t* rdram, guest_context* ctx) {
    hopper_watch(EnemyKind{rdram, ctx}, hoppers::kKind266);
}

void velm_s4_kind266_hop(std::uint8_t* rdram, guest_context* ctx) {
    hopper_hop(EnemyKind{rdram, ctx}, hoppers::kKind266);
}

void velm_s4_kind266_knocked_away(std::uint8_t* rdram, guest_context* ctx) {
    hopper_knocked_away(EnemyKind{rdram, ctx}, hoppers::kKind266);
}

void velm_s4_kind266_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s4_kind266_behaviour, kRomAddress, velm_s4_kind266_behaviour)) {
        return;
    }
    switch (k.object.state) {
        case kHopperWatch:
            k.call().call(velm_s4_kind266_watch);
            break;
        case kHopperHop:
            k.call().call(velm_s4_kind266_hop);
            break;
        case kStateDefeated:
            k.call().call(velm_s4_kind266_knocked_away);
            break;
        default:
            break;
    }
}
