// Kinds 293 and 295, the walkers that swell and burst: one family, told once and run with each
// kind's probe, radii, lengths and sites.
#include "game/section32/swelling_walkers.h"

#include "game/section32/addresses.h"
#include "game/section32/hook_sites.h"
#include "walker_steps.h"

using namespace game::section32;
using namespace game::stage_overlays;

namespace swelling_walkers {

constexpr float kChaseRadius = 600.0f;
constexpr float kBurstRadius = 300.0f;
constexpr float kChaseSpeed = 15.0f;
constexpr float kChaseTurn = 20.0f;
constexpr std::int16_t kChaseLength = 401;
constexpr float kSwell = 0.04f;
// Kind 293's burst: the first group at this count, the second five frames later.
constexpr std::int16_t kFirstGroupAt = 21;
constexpr std::int16_t kSecondGroupAt = 26;
constexpr std::int16_t kSecondGroupParameter = 1;

enum State : std::int32_t { kTurn = 1, kChase = 2, kBurst = 3 };
enum Animation : std::uint32_t { kWalk = 0, kSwellUp = 1 };
// The burst's frame counter shares the distance's halfword; kind 293 keeps where it burst in the
// turn's two values and the next.
constexpr std::size_t kBurstCount = kDistance;
constexpr std::size_t kBurstX = 4;
constexpr std::size_t kBurstY = 5;
constexpr std::size_t kBurstZ = 6;

struct Walker {
    // The obstacle probe's offset; whether the turn steps before it walks; whether it bursts near
    // the player; how long it swells.
    FramePoint probe;
    bool turns_first;
    bool bursts_near;
    std::int16_t swell_frames;
    TurnSites turn;
    std::uint32_t chase;
    std::uint32_t chase_yaw;
    std::uint32_t swell_z;
    std::uint32_t swell_y;
    std::uint32_t swell_x;
};

constexpr Walker kKind293{{0.0f, 150.0f, 0.0f},
                          false,
                          false,
                          21,
                          {site::kSwellerTurnedSite, site::kSwellerTurnSite, site::kSwellerTurnYawSite},
                          site::kSwellerChaseSite,
                          site::kSwellerChaseYawSite,
                          site::kSwellerSwellSite,
                          site::kSwellerSwellYSite,
                          site::kSwellerSwellXSite};
constexpr Walker kKind295{{0.0f, 0.0f, 0.0f},
                          true,
                          true,
                          23,
                          {site::kBursterTurnedSite, site::kBursterTurnSite, site::kBursterTurnYawSite},
                          site::kBursterChaseSite,
                          site::kBursterChaseYawSite,
                          site::kBursterSwellSite,
                          site::kBursterSwellYSite,
                          site::kBursterSwellXSite};

void walk(const EnemyKind& k) {
    walk_distance(k);
    k.set_velocity_from_heading();
}

void turn(const EnemyKind& k, const Walker& w) {
    if (k.first_run()) {
        k.stop();
        k.start_animation(k.object.address(), kWalk);
        start_turn(k);
    }
    if (w.turns_first) {
        turn_step(k, w.turn);
        walk(k);
    } else {
        walk(k);
        turn_step(k, w.turn);
    }
    // The frame that completes the turn keeps the velocity it walked with.
    if (turn_complete(k)) {
        k.enter(kChase);
        return;
    }
    if (k.player_within(kChaseRadius)) {
        k.work.speed = 0.0f;
        k.enter(kChase);
        return;
    }
    if (k.has_contact()) {
        k.work.heading = k.contact_angle_reversed();
        k.enter(kChase);
    }
    handle_block(k, w.probe, false);
    place_on_ground(k);
}

void chase(const EnemyKind& k, const Walker& w) {
    if (k.first_run()) {
        k.work.velocity_y = 0.0f;
        k.work.counter[kDistance] = 0;
        k.work.speed = kChaseSpeed;
    }
    walk_distance(k);
    if (k.player_within(kChaseRadius)) {
        k.work.heading = k.equation(w.chase, k.turn_toward_player(kChaseTurn));
        k.object.rotation_y = k.equation(w.chase_yaw, k.work.heading);
        if (w.bursts_near && k.player_within(kBurstRadius)) {
            k.flash_on_hit();
            k.enter(kBurst);
            return;
        }
    } else if (k.work.counter[kDistance] >= kChaseLength) {
        k.enter(kTurn);
        k.work.counter[kDistance] = 0;
        k.work.counter[kTurnMode] = kTurnWalking;
    }
    k.set_velocity_from_heading();
    if (k.has_contact()) {
        k.work.heading = k.contact_angle_reversed();
    }
    handle_block(k, w.probe, true);
    place_on_ground(k);
}

// The swelling before the burst; the count of frames is the one before this frame's.
std::int16_t swell(const EnemyKind& k, const Walker& w) {
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.counter[kBurstCount] = 0;
        k.stop();
        k.start_animation(k.object.address(), kSwellUp);
    }
    const std::int16_t c = k.work.counter[kBurstCount];
    if (c < w.swell_frames) {
        const float s = k.object.scale_z + kSwell;
        k.object.scale_z = k.equation(w.swell_z, s);
        k.object.scale_y = k.equation(w.swell_y, s);
        k.object.scale_x = k.equation(w.swell_x, s);
    }
    return c;
}

void count_on(const EnemyKind& k) {
    k.work.counter[kBurstCount] = static_cast<std::int16_t>(k.work.counter[kBurstCount] + 1);
}

// A hit or a defeat starts the burst again from its first frame, at the size it has reached.
void touched(const EnemyKind& k, bool flashes) {
    const std::int32_t code = k.contact_code();
    if (code == kContactHit) {
        k.enter(kBurst);
        if (flashes) {
            k.flash_on_hit();
        }
    } else if (code == kContactLastHitPoint) {
        k.end_by_contact(kBurst);
    }
}

void behave(const EnemyKind& k, guest_func routine, std::uint32_t address, guest_func turn_routine,
            guest_func chase_routine, guest_func burst_routine) {
    if (k.enemy_layer_ran(address, kRomAddress, routine)) {
        return;
    }
    switch (k.object.state) {
        case kTurn:
            k.call().call(turn_routine);
            break;
        case kChase:
            k.call().call(chase_routine);
            break;
        case kBurst:
            k.call().call(burst_routine);
            break;
        default:
            break;
    }
}

}  // namespace swelling_walkers

using namespace swelling_walkers;

void velm_s32_k293_message(std::uint8_t* rdram, guest_context* ctx) { touched(EnemyKind{rdram, ctx}, false); }

void velm_s32_k293_turn(std::uint8_t* rdram, guest_context* ctx) { turn(EnemyKind{rdram, ctx}, kKind293); }

void velm_s32_k293_chase(std::uint8_t* rdram, guest_context* ctx) { chase(EnemyKind{rdram, ctx}, kKind293); }

// It bursts at the 21st count into the burst group where it stands, and five frames later into the
// group its spawn parameter picks, and is gone. Nothing of the object is touched after that.
void velm_s32_k293_burst(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::int16_t c = swell(k, kKind293);
    const FramePoint burst{k.work.value_float[kBurstX], k.work.value_float[kBurstY], k.work.value_float[kBurstZ]};
    if (c == kFirstGroupAt) {
        const FramePoint at = own_place(k);
        k.work.value_float[kBurstX] = at.x;
        k.work.value_float[kBurstY] = at.y;
        k.work.value_float[kBurstZ] = at.z;
        k.create_group(kBurstList, at, k.object.rotation_y);
    } else if (c == kSecondGroupAt) {
        const bool walkers = k.work.counter[kBurstGroupParameter] == kSecondGroupParameter;
        k.create_group(walkers ? kKind283List : kKind287List, burst, k.object.rotation_y);
        k.destroy();
        return;
    }
    count_on(k);
}

void velm_s32_k293_update(std::uint8_t* rdram, guest_context* ctx) {
    behave(EnemyKind{rdram, ctx}, velm_s32_k293_update, fn::velm_s32_k293_update, velm_s32_k293_turn,
           velm_s32_k293_chase, velm_s32_k293_burst);
}

void velm_s32_k295_message(std::uint8_t* rdram, guest_context* ctx) { touched(EnemyKind{rdram, ctx}, true); }

void velm_s32_k295_turn(std::uint8_t* rdram, guest_context* ctx) { turn(EnemyKind{rdram, ctx}, kKind295); }

void velm_s32_k295_chase(std::uint8_t* rdram, guest_context* ctx) { chase(EnemyKind{rdram, ctx}, kKind295); }

// It bursts at its 23rd count into its group where it stands and is gone.
void velm_s32_k295_burst(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (swell(k, kKind295) == kKind295.swell_frames) {
        k.create_group(kKind295BurstList, own_place(k), 0.0f);
        k.destroy();
        return;
    }
    count_on(k);
}

void velm_s32_k295_update(std::uint8_t* rdram, guest_context* ctx) {
    behave(EnemyKind{rdram, ctx}, velm_s32_k295_update, fn::velm_s32_k295_update, velm_s32_k295_turn,
           velm_s32_k295_chase, velm_s32_k295_burst);
}
