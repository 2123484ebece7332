// Kind 327, the turning launcher.
#include "game/section13/turning_launcher.h"

#include "game/section01/game_state.h"
#include "game/section03/effect_creators.h"
#include "game/section03/pickup_states.h"
#include "game/section13/addresses.h"
#include "game/section13/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "game/stage_overlays/stage_object.h"

using namespace game::section13;
using namespace game::stage_overlays;

namespace turning_launcher {

namespace fn3 = game::section03::fn;

constexpr std::int16_t kWatchFrames = 30;
constexpr std::int16_t kTurnEnds = 38;
constexpr float kTurnStep = 10.0f;
constexpr float kWakeRadius = 500.0f;
constexpr float kLoseRadius = 750.0f;
// The sides, in degrees of the player's direction from the facing, bounds included.
constexpr float kStraightSideFrom = 70.0f;
constexpr float kStraightSideTo = 110.0f;
constexpr float kHeldSideFrom = 250.0f;
constexpr float kHeldSideTo = 290.0f;
// A shot leaves once its side's count passes this; the held side's count starts there.
constexpr std::int16_t kShotInterval = 39;
constexpr std::int16_t kFirstHeldShotCount = 40;
// Frames in front or behind before the quarter turn, and the count at which the turn ends.
constexpr std::int16_t kFramesBeforeTurn = 80;
constexpr std::int16_t kFiringTurnEnds = 88;
constexpr FramePoint kStraightShotPoint{-200.0f, 70.0f, 0.0f};
constexpr float kStraightShotTurn = 270.0f;
constexpr float kFullSize = 1.0f;
constexpr float kShake = 10.0f;
constexpr float kDroppedItemHeight = 100.0f;
constexpr std::int16_t kFramesBetweenEffects = 2;
constexpr std::int32_t kEffectSpreadFlat = -200;
constexpr std::int32_t kEffectSpreadUp = 300;
constexpr std::int32_t kEffectScaleDraw = 20;
constexpr std::int32_t kEffectScaleBase = 10;
constexpr std::uint32_t kEffectSound = 210;

struct Fields {
    explicit Fields(const EnemyKind& k)
        : count(k.work.counter[0]),
          front_frames(k.work.counter[1]),
          held_side_count(k.work.counter[2]),
          carried_flag(k.work.counter[8]),
          down_scale(k.work.value_float[4]) {}
    GuestField<std::int16_t> count;
    GuestField<std::int16_t> front_frames;
    GuestField<std::int16_t> held_side_count;
    GuestField<std::int16_t> carried_flag;
    GuestField<float> down_scale;
};

// The held shot's record, 0 when there is none; a slot that names no pool record holds none.
std::uint32_t held_shot(const EnemyKind& k) { return EnemyKind::pool_record(k.work.child[0]); }

void let_go_of_held_shot(const EnemyKind& k) {
    k.call().arg(k.object.address()).arg(0u).call_at(fn3::velm_object_detach_child);
}

float held_shot_scale(const EnemyKind& k, std::uint32_t shot) {
    return velm_object_work{k.mem(), velm_object_record{k.mem(), shot}.work}.target_scale;
}

bool within(float d, float from, float to) { return d >= from && d <= to; }

void fire_straight_shot(const EnemyKind& k) {
    const float yaw = k.object.rotation_y;
    const FramePoint at = k.point_in_frame(yaw, {k.object.x, k.object.y, k.object.z}, kStraightShotPoint);
    k.fire_shot(kStraightShotList, at, k.wrap(yaw, kStraightShotTurn));
}

// The carrier's event flag set and its item dropped above it; a flag number a patched spawn point
// put past the game state's flags is skipped with its item.
void drop_carried_item(const StageObject& k, std::int16_t flag) {
    if (!StageObject::is_event_flag(flag)) {
        return;
    }
    k.set_flag(static_cast<std::uint32_t>(flag));
    const std::uint32_t item = k.create_group(
        kCarriedItemList, {k.object.x, k.object.y + kDroppedItemHeight, k.object.z}, k.object.rotation_y);
    if (item != 0) {
        velm_object_record{k.mem(), item}.state = kStateFirst;
        k.call().arg(item).call_at(fn3::velm_pickup_apply_kind_scale);
    }
}

// Smoke about the launcher; the four draws in the order x, y, z, scale.
void down_effect(const EnemyKind& k) {
    const float x = k.object.x + static_cast<float>(k.random_below(kEffectSpreadFlat));
    const float y = k.object.y + static_cast<float>(k.random_below(kEffectSpreadUp));
    const float z = k.object.z + static_cast<float>(k.random_below(kEffectSpreadFlat));
    const auto scale = static_cast<float>(static_cast<double>(k.random_below(kEffectScaleDraw) + kEffectScaleBase) *
                                          k.constant(kLauncherEffectScale));
    k.call().f12(x).f14(y).arg_float_bits(z).arg_float_bits(scale).arg(kEffectSound).call_at(fn3::velm_effect_spawn);
}

}  // namespace turning_launcher

// A hit on the launcher flashes it; its last hit point sends it down, that of its held shot sends
// the shot down alone. A contact on the held shot's part while there is none changes nothing.
void velm_s13_kind327_contact(std::uint8_t* rdram, guest_context* ctx) {
    using namespace turning_launcher;
    const EnemyKind k{rdram, ctx};
    const std::int32_t code = k.contact_code();
    if (code == kContactHit) {
        k.flash_on_hit();
        return;
    }
    if (code != kContactLastHitPoint) {
        return;
    }
    const std::int32_t part = k.mem().s32(game::section03::kHitPart);
    if (part == game::section03::kNoHitPart) {
        k.end_by_contact(kStateDefeated);
    } else if (part == kHeldShotPart) {
        const std::uint32_t shot = held_shot(k);
        if (shot == 0) {
            return;
        }
        const velm_object_record r{k.mem(), shot};
        r.state = kStateDefeated;
        velm_object_work{k.mem(), r.work}.hit_flash = 0;
        let_go_of_held_shot(k);
    }
}

// Watching 30 frames, then a quarter turn of nine 10-degree steps.
void velm_s13_kind327_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace turning_launcher;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        f.count = 0;
        k.object.y = k.ground_height();
        k.stop();
    }
    f.count = static_cast<std::int16_t>(f.count + 1);
    if (f.count <= kWatchFrames) {
        if (k.player_within(kWakeRadius)) {
            k.enter(kLauncherFiring);
        }
        return;
    }
    k.object.rotation_y = k.equation(site::kWatchTurnSite, k.wrap(k.object.rotation_y, kTurnStep));
    if (f.count > kTurnEnds) {
        f.count = 0;
    }
}

// The firing rules run every frame, also through the quarter turn that 80 frames with the player
// in front or behind start.
void velm_s13_kind327_state2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace turning_launcher;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        f.front_frames = 0;
        f.count = 0;
        f.held_side_count = kFirstHeldShotCount;
    }
    const float d = k.wrap(k.object.rotation_y, -k.angle_to_player());
    if (within(d, kStraightSideFrom, kStraightSideTo)) {
        f.count = static_cast<std::int16_t>(f.count + 1);
        if (f.count > kShotInterval) {
            f.count = 0;
            fire_straight_shot(k);
        }
    } else if (within(d, kHeldSideFrom, kHeldSideTo)) {
        if (held_shot(k) == 0) {
            f.held_side_count = static_cast<std::int16_t>(f.held_side_count + 1);
            if (f.held_side_count > kShotInterval) {
                f.held_side_count = 0;
                k.create_held_child(kHeldShotList);
            }
        }
    } else if (f.front_frames < kFramesBeforeTurn) {
        f.front_frames = static_cast<std::int16_t>(f.front_frames + 1);
    }
    const std::uint32_t shot = held_shot(k);
    if (shot != 0 && held_shot_scale(k, shot) >= kFullSize) {
        let_go_of_held_shot(k);
    }
    if (f.front_frames < kFramesBeforeTurn) {
        if (!k.player_within(kLoseRadius)) {
            k.enter(kLauncherWatching);
            if (held_shot(k) != 0) {
                let_go_of_held_shot(k);
            }
        }
        return;
    }
    k.object.rotation_y = k.equation(site::kFiringTurnSite, k.wrap(k.object.rotation_y, kTurnStep));
    f.front_frames = static_cast<std::int16_t>(f.front_frames + 1);
    if (f.front_frames > kFiringTurnEnds) {
        f.front_frames = 0;
    }
}

// Down: the held shot goes down with it, a carrier drops its item, and the launcher shakes 10 up
// and down, smoking, while it shrinks.
void velm_s13_kind327_state10(std::uint8_t* rdram, guest_context* ctx) {
    using namespace turning_launcher;
    const StageObject k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        f.count = 0;
        f.down_scale = 1.0f;
        const std::uint32_t shot = held_shot(k);
        if (shot != 0) {
            velm_object_record{k.mem(), shot}.state = kStateDefeated;
            let_go_of_held_shot(k);
        }
        if (f.carried_flag != 0) {
            drop_carried_item(k, f.carried_flag);
        }
    }
    f.count = static_cast<std::int16_t>(f.count + 1);
    const std::int16_t t = f.count;
    const float shaken = (t & 1) != 0 ? k.object.y + kShake : k.object.y - kShake;
    k.object.y = k.equation(site::kLauncherShakeSite, shaken);
    if (t >= kFramesBetweenEffects && static_cast<double>(f.down_scale) > k.constant(kLauncherEffectThreshold)) {
        f.count = 0;
        down_effect(k);
    }
    if (static_cast<double>(f.down_scale) > k.constant(kLauncherEndThreshold)) {
        f.down_scale = k.equation(site::kLauncherShrinkSite, static_cast<float>(static_cast<double>(f.down_scale) -
                                                                                k.constant(kLauncherShrinkStep)));
        k.set_scale(f.down_scale);
    } else {
        k.destroy();
    }
}

void velm_s13_kind327_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s13_kind327_behaviour, kRomAddress, velm_s13_kind327_behaviour)) {
        return;
    }
    run_state_routine(k, {{kLauncherWatching, velm_s13_kind327_state1},
                          {kLauncherFiring, velm_s13_kind327_state2},
                          {kStateDefeated, velm_s13_kind327_state10}});
}
