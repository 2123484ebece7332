// Kinds 323 and 324, the grazer and its mouth.
#include "game/section43/grazer.h"

#include "game/section01/game_state.h"
#include "game/section03/object_creation.h"
#include "game/section03/pickup_states.h"
#include "game/section03/world_module.h"
#include "game/section43/addresses.h"
#include "game/section43/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"

using namespace game::section43;
using namespace game::stage_overlays;

namespace grazer {

namespace fn0 = game::section00::fn;
namespace fn1 = game::section01::fn;
namespace fn3 = game::section03::fn;

constexpr std::int32_t kBlinkEarliest = 100;
constexpr std::int32_t kBlinkSpread = 100;
constexpr float kWalkSpeed = 10.0f;
constexpr float kMealReachSquared = 160000.0f;
constexpr float kMealCone = 30.0f;
constexpr std::int16_t kWandererKind = 322;
constexpr float kStartleRadius = 250.0f;
constexpr float kGrazeTurn = 3.0f;
constexpr FramePoint kPickupBehind{0.0f, 0.0f, -150.0f};
constexpr std::int32_t kPickupState = 3;
constexpr float kMouthHeight = 37.0f;
constexpr float kMouthScale = 0.2f;
constexpr std::int16_t kSwellFrom = 4;
constexpr std::int16_t kSettleFrom = 14;
constexpr double kSwellTarget = 2.0;

// The pickups a meal pays out, one drawn of three: the world's list and the item it credits.
struct Pickup {
    std::uint32_t list;
    std::uint32_t item;
};
constexpr Pickup kPickups[] = {
    {game::section03::kDropListA, 0}, {game::section03::kDropListD, 1}, {game::section03::kDropListB, 3}};

struct Fields {
    explicit Fields(const EnemyKind& k)
        : activity(k.work.counter[0]),
          busy(k.work.counter[1]),
          blink(k.work.counter[7]),
          meals(k.work.counter[8]),
          scan(k.work.value_float[4]),
          walk_frames(k.work.value_float[12]) {}
    GuestField<std::int16_t> activity;
    GuestField<std::int16_t> busy;
    GuestField<std::int16_t> blink;
    GuestField<std::int16_t> meals;
    GuestField<float> scan;
    GuestField<float> walk_frames;
};

// The mouth, child 0, set to `state` from its first frame.
void set_mouth_state(const EnemyKind& k, std::int32_t state) {
    if (const std::uint32_t mouth = EnemyKind::pool_record(k.work.child[0]); mouth != 0) {
        const velm_object_record m{k.mem(), mouth};
        m.state = state;
        velm_object_work{k.mem(), m.work}.first_call = 0;
    }
}

// True when a wanderer, any in the pool, lies within 400 and 30 degrees of the grazer's facing.
bool meal_in_front(const EnemyKind& k, const Fields& f) {
    std::uint32_t found =
        k.call().arg(0u).arg(static_cast<std::uint32_t>(kWandererKind)).call_at(fn3::velm_object_find_by_kind).v0();
    // Each find starts past the last one: at most the pool's slots.
    for (std::int32_t n = 0; found != 0 && n < game::section03::kPoolSlots; ++n) {
        const velm_object_record other{k.mem(), found};
        const float dx = other.x - k.object.x;
        const float dy = other.y - k.object.y;
        const float dz = other.z - k.object.z;
        f.scan = dx * dx + dy * dy + dz * dz;
        if (f.scan < kMealReachSquared) {
            const float direction = k.call().f12(dx).f14(dz).call_at(fn0::velm_atan2_deg360).f0();
            f.scan = k.wrap(direction, -k.object.rotation_y);
            if (f.scan <= kMealCone || f.scan >= 360.0f - kMealCone) {
                return true;
            }
        }
        found = k.call()
                    .arg(found + game::section03::kObjectRecordSize)
                    .arg(static_cast<std::uint32_t>(kWandererKind))
                    .call_at(fn3::velm_object_find_by_kind)
                    .v0();
    }
    return false;
}

// One pickup 150 behind the grazer, of a kind drawn from three, its item credited.
void pay_out_one(const EnemyKind& k) {
    const FramePoint at = k.point_in_frame(k.object.rotation_y, {k.object.x, k.object.y, k.object.z}, kPickupBehind);
    // The draw is 0 to 2; any other value (the generator's stand-in in a test) creates nothing.
    const std::int32_t drawn = k.random_below(3);
    if (drawn < 0 || drawn > 2) {
        return;
    }
    const Pickup& p = kPickups[drawn];
    const std::uint32_t made = k.create_group(p.list, at, k.object.rotation_y);
    k.call().arg(p.item).arg(1u).call_at(fn1::velm_item_count_add);
    if (made != 0) {
        velm_object_record{k.mem(), made}.state = kPickupState;
        k.call().arg(made).call_at(fn3::velm_pickup_apply_kind_scale);
    }
}

// The eating or startled animation at its end: the state starts over, a meal pays out one pickup
// for every three wanderers counted, and the mouth rides again.
void activity_ended(const EnemyKind& k, const Fields& f) {
    k.work.first_call = 0;
    if (f.activity == kEating) {
        while (f.meals >= kMealsPerPickup) {
            f.meals = static_cast<std::int16_t>(f.meals - kMealsPerPickup);
            pay_out_one(k);
        }
    }
    set_mouth_state(k, kMouthRides);
}

// The grazing frame's work; false when it only grazed on.
bool graze(const EnemyKind& k, const Fields& f) {
    if (f.activity != kEating && meal_in_front(k, f)) {
        f.activity = kEating;
        k.start_held_animation(4);
        set_mouth_state(k, kMouthSwells);
    }
    if (f.activity == kGrazing) {
        if (k.player_within(kStartleRadius)) {
            f.activity = kStartled;
            k.start_held_animation(k.random_below(2) == 0 ? 1 : 0);
            k.play_script_once(2, kBlinkScript);
        } else {
            k.work.heading = k.equation(site::kGrazeTurnSite, k.wrap(k.work.heading, kGrazeTurn));
        }
        if (f.activity == kGrazing) {
            return false;
        }
    }
    k.work.speed = 0.0f;
    if (f.activity == kStartled) {
        k.work.heading = k.equation(site::kStartledTurnSite, k.wrap(k.work.heading, kGrazeTurn));
    }
    if (k.animation_ended()) {
        activity_ended(k, f);
    }
    return true;
}

// The mouth's scale moved the fraction at `fraction` of the way to `target`, x then z then y.
void scale_mouth(const EnemyKind& k, double target, std::uint32_t fraction, std::uint32_t site_x, std::uint32_t site_z,
                 std::uint32_t site_y) {
    const double s = k.object.scale_x;
    const auto scaled = static_cast<float>(s + (target - s) * k.constant(fraction));
    k.object.scale_x = k.equation(site_x, scaled);
    k.object.scale_z = k.equation(site_z, scaled);
    k.object.scale_y = k.equation(site_y, scaled);
}

}  // namespace grazer

// Hits only flash the grazer.
void velm_s43_kind323_contact(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.contact_code() == kContactHit) {
        k.flash_on_hit();
    }
}

// Walking straight ahead at 10 until its walk length in frames is reached, then grazing.
void velm_s43_kind323_state100(std::uint8_t* rdram, guest_context* ctx) {
    using namespace grazer;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    const GuestField<std::int16_t>& walked = f.activity;
    if (k.first_run()) {
        k.work.vertical_speed = 0.0f;
        k.work.speed = kWalkSpeed;
        walked = 0;
        k.start_animation(k.object.address(), 2);
        k.work.heading = k.object.rotation_y;
    }
    walked = static_cast<std::int16_t>(walked + 1);
    if (static_cast<float>(walked) >= f.walk_frames) {
        k.object.state = kGrazerGrazes;
        k.work.speed = 0.0f;
        k.work.first_call = 0;
    }
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    ground_follow(k);
    k.object.rotation_y = k.work.heading;
}

// Grazing in place, turning 3 a frame; eating what comes in front of it, startled by the player.
void velm_s43_kind323_state101(std::uint8_t* rdram, guest_context* ctx) {
    using namespace grazer;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.vertical_speed = 0.0f;
        k.work.counter[3] = 0;
        k.work.counter[2] = 0;
        f.busy = 0;
        f.activity = kGrazing;
        f.scan = 0.0f;
        k.start_animation(k.object.address(), 0);
        k.work.heading = k.object.rotation_y;
    }
    if (f.busy == 0) {
        graze(k, f);
    }
    k.object.rotation_y = k.equation(site::kGrazerYawSite, k.work.heading);
}

// Every frame in every state the blink counts down; at 0 the blink plays once and a new wait of
// 100 to 199 frames starts. State 2 has nothing to do (its entry is the empty routine).
void velm_s43_kind323_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    using namespace grazer;
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s43_kind323_behaviour, kRomAddress, velm_s43_kind323_behaviour)) {
        return;
    }
    const Fields f{k};
    f.blink = static_cast<std::int16_t>(f.blink - 1);
    if (f.blink <= 0) {
        f.blink = static_cast<std::int16_t>(kBlinkEarliest + k.random_below(kBlinkSpread));
        k.play_script_once(2, kBlinkScript);
    }
    run_state_routine(k, {{kGrazerStands, velm_current_object_start_once},
                          {kGrazerWalksIn, velm_s43_kind323_state100},
                          {kGrazerGrazes, velm_s43_kind323_state101}});
}

// Riding 37 above the grazer, turned with it.
void velm_s43_kind324_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace grazer;
    const EnemyKind k{rdram, ctx};
    if (!velm_native_enemy_original_replay_active() && k.first_run()) {
        k.stop();
        k.object.scale_x = kMouthScale;
        k.object.scale_y = kMouthScale;
        k.object.scale_z = kMouthScale;
    }
    if (const std::uint32_t parent = EnemyKind::pool_record(k.work.parent); parent != 0) {
        const velm_object_record p{k.mem(), parent};
        k.object.x = p.x;
        k.object.y = p.y + kMouthHeight;
        k.object.z = p.z;
        k.object.rotation_y = p.rotation_y;
    }
}

// Swelling toward 2.0 in frames 5 to 14, then settling; it stays where it was.
void velm_s43_kind324_state2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace grazer;
    const EnemyKind k{rdram, ctx};
    const GuestField<std::int16_t> timer = k.work.counter[0];
    if (k.first_run()) {
        k.stop();
        timer = 0;
        if (const std::uint32_t parent = EnemyKind::pool_record(k.work.parent); parent != 0) {
            k.object.y = velm_object_record{k.mem(), parent}.y + kMouthHeight;
        }
    }
    const std::int16_t t = timer;
    timer = static_cast<std::int16_t>(t + 1);
    if (t >= kSwellFrom && t < kSettleFrom) {
        scale_mouth(k, kSwellTarget, kSwellFraction, site::kSwellXSite, site::kSwellZSite, site::kSwellYSite);
    } else if (t >= kSettleFrom) {
        scale_mouth(k, k.constant(kSettledScale), kSettleFraction, site::kSettleXSite, site::kSettleZSite,
                    site::kSettleYSite);
    }
}

void velm_s43_kind324_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s43_kind324_behaviour, kRomAddress, velm_s43_kind324_behaviour)) {
        return;
    }
    run_state_routine(k, {{kMouthRides, velm_s43_kind324_state1}, {kMouthSwells, velm_s43_kind324_state2}});
}
