// Section 33's faller (kind 403): from the creature it shrinks away, waits 10 frames per number
// before it, drops twice from height 1000 at a point chosen around the player, leaving one impact
// as it passes the ground each time, and returns onto the creature, which the fifth releases.
#include "game/section33/faller.h"

#include "game/section00/math.h"
#include "game/section00/object_parts.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_update.h"
#include "game/section33/addresses.h"
#include "game/section33/creature.h"
#include "game/section33/hook_sites.h"
#include "game/stage_overlays/enemy_frame.h"
#include "runtime/guest_arith.h"

using namespace game::section33;
using namespace game::stage_overlays;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

namespace {

constexpr std::int16_t kShrinkFrom = 15;
constexpr std::int16_t kDelayPerNumber = 10;
constexpr std::int16_t kAngleStep = 40;
constexpr float kBottom = -2500.0f;
constexpr float kTop = 1000.0f;
constexpr float kDropSpeed = 80.0f;
constexpr float kStraightDown = 90.0f;
// The band just above the ground in which a falling faller leaves its impact.
constexpr float kImpactAbove = 50.0f;
constexpr float kImpactUpTo = 150.0f;
constexpr float kSinkFrames = 11.0f;
constexpr std::int16_t kLastDrop = 4;
constexpr std::uint32_t kImpactSound = 260;
// The fifth faller lands near the player, on the side away from the origin unless the player is
// more than 450 from it; the others on a ring of 200 to 450 around the origin.
constexpr std::int16_t kNearFaller = 5;
constexpr float kFarFromOrigin = 202500.0f;

void set_hidden(const EnemyKind& k, std::uint32_t hidden) {
    k.call().arg(k.object.address()).arg(0u).arg(hidden).call_at(fn0::velm_object_part_set_hidden);
}

std::int16_t number_of(const EnemyKind& k) { return k.work.counter[faller_word::kNumber]; }

// The bearing of the player from the origin, truncated.
std::int32_t player_bearing(const EnemyKind& k, float px, float pz) {
    return guest_trunc_w(k.call().f12(px).f14(pz).call_at(fn0::velm_atan2_deg360).f0());
}

float cos(const EnemyKind& k, float x) { return k.call().f12(x).call_at(fn0::velm_cosf).f0(); }

// Where the next drop comes down.
void choose_drop_point(const EnemyKind& k) {
    const float px = k.mem().f32(game::section03::kPlayerCopyX);
    const float pz = k.mem().f32(game::section03::kPlayerCopyZ);
    const std::int16_t n = number_of(k);
    if (n == kNearFaller) {
        std::int32_t a = player_bearing(k, px, pz);
        if (px * px + pz * pz > kFarFromOrigin) {
            a = guest_trunc_w(k.wrap(static_cast<float>(a), 180.0f));
        }
        const float radius = static_cast<float>(10 * (k.random_below(5) + 1));
        const float theta =
            static_cast<float>(static_cast<double>(static_cast<std::int16_t>(a)) * k.constant(kNearAngleFactor));
        k.object.x = px + radius * k.sin(theta);
        k.object.z = pz + radius * cos(k, theta);
        return;
    }
    const float radius = static_cast<float>(25 * k.random_below(11) + 200);
    const std::int32_t a = player_bearing(k, px, pz);
    const std::int32_t turned =
        guest_trunc_w(k.wrap(static_cast<float>(a), static_cast<float>(n * k.work.counter[faller_word::kAngleStep])));
    const float theta =
        static_cast<float>(static_cast<double>(static_cast<std::int16_t>(turned)) * k.constant(kRingAngleFactor));
    k.object.x = radius * k.sin(theta);
    k.object.z = radius * cos(k, theta);
}

}  // namespace

void velm_s33_faller_start(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto& step = k.work.counter[faller_word::kStep];
    const auto& value = k.work.target_scale;
    if (k.first_run()) {
        value = 1.0f;
        step = 0;
        const std::int16_t n = number_of(k);
        if (n == 1) {
            k.start_animation(k.object.address(), 1);
        } else {
            k.start_animation(k.object.address(), 2);
            if (n >= 3 && n <= 5) {
                set_hidden(k, 1);
            }
        }
        k.hold_animation();
    }
    if (const std::uint32_t parent = EnemyKind::pool_record(k.work.parent); parent != 0) {
        k.object.rotation_y = velm_object_record{k.mem(), parent}.rotation_y;
    }
    step = static_cast<std::int16_t>(step + 1);
    if (step >= kShrinkFrom) {
        value = k.equation(site::kFallerShrinkSite,
                           static_cast<float>(static_cast<double>(value.get()) - k.constant(kFallerShrinkStep)));
    }
    if (k.animation_ended()) {
        k.enter(faller_state::kDrop);
    }
}

void velm_s33_faller_drop(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto& step = k.work.counter[faller_word::kStep];
    const auto& delay = k.work.counter[faller_word::kSecond];
    const auto& drops = k.work.counter[faller_word::kDrops];
    const auto& value = k.work.target_scale;
    if (k.first_run()) {
        const std::int16_t n = number_of(k);
        drops = 0;
        step = 0;
        delay = static_cast<std::int16_t>(kDelayPerNumber * (n - 1));
        k.work.counter[faller_word::kAngleStep] = (n & 1) != 0 ? kAngleStep : static_cast<std::int16_t>(-kAngleStep);
        k.object.y = kBottom;
        k.start_animation(k.object.address(), 0);
        set_hidden(k, 1);
    }
    bool done = false;
    if (drops == 0) {
        if (step < delay) {
            step = static_cast<std::int16_t>(step + 1);
        } else {
            drops = 1;
            k.work.vertical_speed = kDropSpeed;
            k.work.pitch = kStraightDown;
            set_hidden(k, 0);
        }
    }
    if (drops != 0) {
        const float y = k.object.y;
        if (y > kImpactAbove && y <= kImpactUpTo) {
            k.create_group(kImpactList, {k.object.x, 0.0f, k.object.z}, k.object.rotation_y);
            k.call()
                .arg(k.object.address())
                .arg(0u)
                .arg(kImpactSound)
                .arg(1u)
                .arg(0u)
                .call_at(fn0::velm_object_play_sound);
        }
        if (k.work.vertical_speed * kSinkFrames + kBottom >= y && value > 0.0f) {
            value = k.equation(site::kFallerSinkSite,
                               static_cast<float>(static_cast<double>(value.get()) - k.constant(kFallerSinkStep)));
        }
        if (y <= kBottom) {
            k.object.y = kTop;
            drops = static_cast<std::int16_t>(drops + 1);
            value = 1.0f;
            choose_drop_point(k);
        }
        if (drops >= kLastDrop) {
            done = true;
        }
    }
    if (k.mem().s16(kBeatenFlag) == 1 && (k.object.y < kBottom || k.object.y == kTop)) {
        done = true;
    }
    if (done) {
        k.enter(faller_state::kReturn);
        k.work.vertical_speed = 0.0f;
        k.call().arg(k.object.address()).arg(0u).arg(0u).call_at(fn3::velm_object_work_set_byte_2c);
    }
    k.set_vertical_velocity_from_pitch();
}

void velm_s33_faller_return(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto& step = k.work.counter[faller_word::kStep];
    const auto& second = k.work.counter[faller_word::kSecond];
    const auto& value = k.work.target_scale;
    if (k.first_run()) {
        second = 0;
        step = 0;
        set_hidden(k, 1);
        value = 0.0f;
    }
    if (step != 0) {
        second = static_cast<std::int16_t>(second + 1);
        if (second >= kShrinkFrom) {
            value = k.equation(site::kFallerGrowSite,
                               static_cast<float>(static_cast<double>(value.get()) + k.constant(kFallerGrowStep)));
        }
        if (k.animation_ended()) {
            k.destroy();
        }
        return;
    }
    const std::uint32_t parent = EnemyKind::pool_record(k.work.parent);
    const std::int16_t n = number_of(k);
    if (parent == 0) {
        set_hidden(k, 0);
        if (n == 1) {
            k.start_animation(k.object.address(), 3);
        } else {
            k.start_animation(k.object.address(), 4);
            if (n != 2) {
                set_hidden(k, 1);
            }
        }
        k.hold_animation();
        step = 1;
        return;
    }
    const velm_object_record p{k.mem(), parent};
    k.object.x = p.x;
    k.object.y = p.y;
    k.object.z = p.z;
    k.object.rotation_y = p.rotation_y;
    if (n == kNearFaller) {
        velm_object_work{k.mem(), p.work}.counter[creature_word::kWait] = 0;
    }
}

void velm_s33_faller_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s33_faller_update, kRomAddress, velm_s33_faller_update)) {
        return;
    }
    k.set_scale(k.work.target_scale);
    switch (k.object.state) {
        case faller_state::kStart:
            k.call().call(velm_s33_faller_start);
            break;
        case faller_state::kDrop:
            k.call().call(velm_s33_faller_drop);
            break;
        case faller_state::kReturn:
            k.call().call(velm_s33_faller_return);
            break;
        default:
            break;
    }
}
