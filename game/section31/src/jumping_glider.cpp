// Kind 282, the jumping glider.
#include "game/section31/jumping_glider.h"

#include "game/section03/object_orientation.h"
#include "game/section03/object_update.h"
#include "game/section31/addresses.h"
#include "game/section31/hook_sites.h"
#include "game/stage_overlays/enemy_frame.h"
#include "kind_steps.h"

#include <cmath>

using namespace game::section31;
using namespace game::stage_overlays;

namespace jumping_glider {

constexpr std::uint32_t kProbeMode = 1;
constexpr float kProbeReach = 50.0f;
constexpr std::uint32_t kJumpSound = 244;
constexpr std::int16_t kWaitFrames = 15;
constexpr float kTurnStep = 20.0f;
constexpr float kWalkSpeed = 20.0f;
constexpr std::int16_t kWalkLength = 400;
constexpr float kAttackRadius = 600.0f;
constexpr std::int16_t kLiftFrame = 14;
constexpr float kLiftSpeed = 7.5f;
constexpr float kHeadroom = 100.0f;
constexpr float kGlideHeight = 110.0f;
constexpr float kGlideSpeed = 16.0f;
constexpr std::int16_t kReaimLength = 200;
constexpr float kAimedWithin = 15.0f;
constexpr float kDiveRadius = 720.0f;
constexpr float kDiveLinedUp = 3.0f;
constexpr float kDiveSpeed = 64.0f;
constexpr float kDiveLift = 17.0f;
constexpr float kAbovePlayer = 50.0f;
constexpr float kFallSpeed = -7.5f;
constexpr std::int16_t kLaunchFrames = 6;
constexpr float kDiveFall = -17.0f;
constexpr std::int16_t kDropFrame = 3;
constexpr std::int16_t kWaitAfterDive = -15;
constexpr std::int16_t kWaitAfterHit = -10;
constexpr float kAirTestHeight = 70.0f;
constexpr float kRecoilSpeed = 40.0f;
constexpr float kRecoilLift = 25.0f;
constexpr float kRecoilHeight = 70.0f;
constexpr float kRecoilFall = -30.0f;
constexpr float kPushSpeed = 120.0f;
constexpr float kFlySpeed = 20.0f;
constexpr float kFlyRise = 16.0f;
constexpr float kFlySpin = 80.0f;
constexpr std::int16_t kFlyFrames = 12;
// Past the flight's frames from the start: destroyed on the first frame.
constexpr std::int16_t kFlyNone = 15;

enum Animation : std::uint32_t { kStand = 0, kLook = 1, kLeap = 2, kGlide = 3, kLand = 4 };
// The look-around's turn: back by 120 to 179 degrees, or free by 0 to 179.
enum TurnMode : std::int16_t { kTurnBack = 0, kFreeTurn = 1 };

constexpr JumpTable kStates{
    "velm_s31_remaining_802236D0", kKind282StateJump, kKind282StateTable, 10, kRamAddress, kCodeEnd};
constexpr JumpTable kJumpSteps{
    "velm_s31_remaining_80222A7C", kKind282JumpStepJump, kKind282JumpStepTable, 7, kRamAddress, kCodeEnd};

// The work fields of its states.
struct Fields {
    explicit Fields(const EnemyKind& k)
        : distance(k.work.counter[0]),
          latch(k.work.counter[1]),
          step(k.work.counter[2]),
          amount(k.work.counter[3]),
          turn_step(k.work.counter[4]),
          wait(k.work.counter[5]),
          turned(k.work.value_float[4]),
          start_heading(k.work.value_float[5]) {}
    GuestField<std::int16_t> distance;
    GuestField<std::int16_t> latch;
    GuestField<std::int16_t> step;
    GuestField<std::int16_t> amount;
    GuestField<std::int16_t> turn_step;
    GuestField<std::int16_t> wait;
    GuestField<float> turned;
    GuestField<float> start_heading;
};

float player_yaw(const EnemyKind& k) { return k.mem().f32(game::section03::kPlayerCopyHeading); }

// The distance counter goes on by the speed, in whole units.
void go_on(const EnemyKind& k, const Fields& f) {
    f.distance = static_cast<std::int16_t>(static_cast<float>(f.distance.get()) + k.work.speed);
}

float off_the_player(const EnemyKind& k) { return std::fabs(k.object.rotation_y - k.angle_to_player()); }

void aim(const EnemyKind& k, std::uint32_t heading_site, std::uint32_t yaw_site) {
    k.work.heading = k.equation(heading_site, k.turn_toward_player(kTurnStep));
    k.object.rotation_y = k.equation(yaw_site, k.work.heading);
}

// The obstacle test with the fall left out of it.
bool blocked_in_air(const EnemyKind& k, FramePoint offset) {
    const float velocity_y = k.work.velocity_y;
    k.work.velocity_y = 0.0f;
    const bool blocked = k.move_blocked(kProbeMode, kProbeReach, offset);
    k.work.velocity_y = velocity_y;
    return blocked;
}

// The obstacle latch: an obstacle counts only on the first blocked frame after a free one.
bool first_blocked(const Fields& f, bool blocked) {
    if (!blocked) {
        f.latch = 0;
        return false;
    }
    if (f.latch != 0) {
        return false;
    }
    f.latch = 1;
    return true;
}

bool landed(const EnemyKind& k, float dy) {
    const EnemyKind::FloorProbe probe = k.probe_collision(dy);
    if (probe.result != 0) {
        k.object.y = probe.second;
    }
    return probe.result != 0;
}

void touch_down(const EnemyKind& k, const Fields& f, std::int16_t wait) {
    k.start_animation(k.object.address(), kLand);
    f.step = kJumpTouchDown;
    k.work.velocity_y = 0.0f;
    f.wait = wait;
}

void look_around(const EnemyKind& k, const Fields& f, TurnMode mode) {
    k.enter(kGliderLookAround);
    f.step = mode;
}

void rise(const EnemyKind& k, const Fields& f) {
    aim(k, site::kGliderRiseAimSite, site::kGliderRiseYawSite);
    if (f.amount == kLiftFrame) {
        k.work.velocity_y = kLiftSpeed;
    }
    f.amount = static_cast<std::int16_t>(f.amount + 1);
    const EnemyKind::FloorProbe probe = k.probe_collision(0.0f);
    if (k.object.y + kHeadroom >= probe.second) {
        f.step = kJumpFall;
    }
    if (probe.first + kGlideHeight <= k.object.y) {
        f.amount = 0;
        f.step = kJumpGlide;
        k.work.velocity_y = 0.0f;
        k.work.speed = kGlideSpeed;
        k.start_animation(k.object.address(), kGlide);
    }
}

// Toward the player 110 above the ground: it re-aims every 200 units, dives at a player far off
// straight ahead, and drops onto a player right below it.
void glide(const EnemyKind& k, const Fields& f) {
    const EnemyKind::FloorProbe probe = k.probe_collision(0.0f);
    const float dx = std::fabs(k.object.x - k.mem().f32(game::section03::kPlayerCopyX));
    const float dz = std::fabs(k.object.z - k.mem().f32(game::section03::kPlayerCopyZ));
    k.object.y = probe.first + kGlideHeight;
    if (f.distance > kReaimLength) {
        aim(k, site::kGliderGlideAimSite, site::kGliderGlideYawSite);
        const float off = off_the_player(k);
        if (off <= kAimedWithin || off >= 360.0f - kAimedWithin) {
            f.distance = 0;
        }
        return;
    }
    go_on(k, f);
    if (!k.player_within(kDiveRadius)) {
        const float off = off_the_player(k);
        if (off >= 360.0f - kDiveLinedUp || off <= kDiveLinedUp) {
            f.step = kJumpLaunch;
            k.work.speed = kDiveSpeed;
            k.work.velocity_y = kDiveLift;
        }
    }
    if (dx + dz < kAbovePlayer) {
        f.step = kJumpDrop;
        k.work.speed = 0.0f;
        k.hold_animation();
    }
}

void jump_step(const EnemyKind& k, const Fields& f) {
    switch (f.step) {
        case kJumpRise:
            rise(k, f);
            break;
        case kJumpGlide:
            glide(k, f);
            break;
        case kJumpFall:
            k.work.velocity_y = kFallSpeed;
            if (landed(k, kFallSpeed)) {
                touch_down(k, f, 0);
            }
            break;
        case kJumpTouchDown:
            if (k.animation_ended()) {
                k.work.first_call = 0;
                f.step = 0;
                k.object.state = kGliderLookAround;
                set_mouth(k, kMouthWalking);
            }
            break;
        case kJumpLaunch:
            k.probe_collision(0.0f);
            f.amount = static_cast<std::int16_t>(f.amount + 1);
            if (f.amount == kLaunchFrames) {
                f.step = kJumpDive;
                f.amount = 0;
                k.work.velocity_y = kDiveFall;
            }
            break;
        case kJumpDive:
            if (landed(k, k.work.velocity_y)) {
                touch_down(k, f, kWaitAfterDive);
                k.work.speed = 0.0f;
            }
            break;
        case kJumpDrop:
            f.amount = static_cast<std::int16_t>(f.amount + 1);
            if (f.amount == kDropFrame) {
                k.work.velocity_y = kDiveFall;
            }
            if (landed(k, k.work.velocity_y)) {
                touch_down(k, f, 0);
            }
            break;
        default:
            break;
    }
}

}  // namespace jumping_glider

// A hit in the jump attack makes it hop back, elsewhere pushes it; the last hit point in the jump
// attack sends it flying up, elsewhere destroys it at once.
void velm_s31_k282_message(std::uint8_t* rdram, guest_context* ctx) {
    using namespace jumping_glider;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    const std::int32_t code = k.contact_code();
    const bool jumping = k.object.state == kGliderJump;
    if (code == kContactHit) {
        k.work.first_call = 0;
        k.flash_on_hit();
        f.wait = kWaitAfterHit;
        k.object.state = jumping ? kGliderRecoil : kGliderKnockback;
    } else if (code == kContactLastHitPoint) {
        f.latch = jumping ? 0 : 1;
        k.end_by_contact(kStateDefeated);
    }
}

void velm_s31_k282_look_around(std::uint8_t* rdram, guest_context* ctx) {
    using namespace jumping_glider;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.stop();
        f.turned = 0.0f;
        f.start_heading = k.work.heading.get();
        f.turn_step = static_cast<std::int16_t>(k.random_below(2) != 0 ? -kTurnStep : kTurnStep);
        if (f.step == kTurnBack) {
            f.amount = static_cast<std::int16_t>(k.random_below(60) + 120);
            k.work.speed = 0.0f;
        } else if (f.step == kFreeTurn) {
            f.amount = static_cast<std::int16_t>(k.random_below(180));
        }
        k.start_animation(k.object.address(), kStand);
    }
    if (f.wait < kWaitFrames) {
        f.wait = static_cast<std::int16_t>(f.wait + 1);
        if (f.wait == kWaitFrames) {
            k.start_animation(k.object.address(), kLook);
        }
    } else {
        const auto step = static_cast<float>(f.turn_step.get());
        f.turned = k.equation(site::kGliderTurnMadeSite, f.turned + step);
        k.work.heading = k.equation(site::kGliderTurnSite, k.wrap(k.work.heading, step));
        if (std::fabs(f.turned.get()) >= static_cast<float>(f.amount.get())) {
            // It ends exactly the drawn amount on from where it began.
            const float amount = static_cast<float>(f.amount.get());
            const float turn = f.turn_step < 0 ? 360.0f - amount : amount;
            f.turned = turn;
            k.work.heading = k.wrap(f.start_heading, turn);
            k.enter(kGliderWalk);
        }
    }
    k.object.y = k.ground_height();
    k.object.rotation_y = k.equation(site::kGliderLookYawSite, k.work.heading);
}

void velm_s31_k282_walk(std::uint8_t* rdram, guest_context* ctx) {
    using namespace jumping_glider;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.velocity_y = 0.0f;
        k.work.speed = kWalkSpeed;
        k.object.rotation_y = k.work.heading;
    }
    go_on(k, f);
    if (k.has_contact()) {
        k.work.heading = k.contact_angle_reversed();
    }
    k.set_velocity_from_heading();
    if (first_blocked(f, k.move_blocked(kProbeMode, kProbeReach, {0.0f, 0.0f, 0.0f}))) {
        look_around(k, f, kTurnBack);
    }
    k.object.y = k.ground_height();
    if (k.player_within(kAttackRadius)) {
        k.enter(kGliderJump);
    } else if (f.distance > kWalkLength) {
        look_around(k, f, kFreeTurn);
        f.distance = 0;
        f.wait = 0;
    }
}

void velm_s31_remaining_80222A7C(std::uint8_t* rdram, guest_context* ctx) {
    using namespace jumping_glider;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.velocity_y = 0.0f;
        f.step = kJumpRise;
        f.amount = 0;
        f.distance = 0;
        k.start_animation(k.object.address(), kLeap);
        k.play_sound(kJumpSound);
    }
    if (jump_table_has_case(k.mem(), kJumpSteps, static_cast<std::int32_t>(f.step.get()) - 1)) {
        jump_step(k, f);
    }
    if (f.step != kJumpGlide) {
        k.hold_animation();
    }
    if (k.has_contact()) {
        if (f.step > kJumpTouchDown) {
            k.work.first_call = 0;
            f.step = 2;  // the recoil's fall; its set-up starts it at its rise
            k.object.state = kGliderRecoil;
        } else {
            k.work.heading = k.contact_angle_reversed();
        }
    }
    k.set_velocity_from_heading();
    if (first_blocked(f, blocked_in_air(k, {0.0f, kAirTestHeight, 0.0f}))) {
        f.step = kJumpFall;
        k.work.speed = 0.0f;
    }
}

// A hop of 70 back along the player's yaw, then it looks around.
void velm_s31_k282_recoil(std::uint8_t* rdram, guest_context* ctx) {
    using namespace jumping_glider;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    const auto start_y = k.work.value_float[4];
    if (k.first_run()) {
        k.work.speed = kRecoilSpeed;
        k.work.velocity_y = kRecoilLift;
        f.step = 1;
        k.work.heading = player_yaw(k);
        start_y = k.object.y.get();
        k.start_animation(k.object.address(), kLook);
        set_mouth(k, kMouthWalking);
    }
    if (f.step == 1) {
        k.probe_collision(0.0f);
        if (start_y + kRecoilHeight <= k.object.y) {
            f.step = 2;
        }
    }
    if (f.step == 2) {
        k.work.velocity_y = kRecoilFall;
        if (landed(k, kRecoilFall)) {
            k.hold_animation();
            k.work.first_call = 0;
            f.step = 1;
            k.work.velocity_y = 0.0f;
            k.object.state = kGliderLookAround;
            k.work.heading = k.object.rotation_y;
        }
    }
    if (k.has_contact()) {
        f.latch = 1;
        f.step = 2;
        k.work.speed = 0.0f;
    }
    k.set_velocity_from_heading();
    if (first_blocked(f, blocked_in_air(k, {0.0f, 0.0f, 0.0f}))) {
        f.step = 2;
        k.work.speed = 0.0f;
    }
}

// One frame's push of 120 along the player's yaw, then it looks around; a push blocked with the
// latch set repeats.
void velm_s31_k282_knockback(std::uint8_t* rdram, guest_context* ctx) {
    using namespace jumping_glider;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = kPushSpeed;
        k.work.heading = player_yaw(k);
        k.work.velocity_y = 0.0f;
        k.hold_animation();
    }
    k.set_velocity_from_heading();
    k.work.first_call = 0;
    if (k.has_contact()) {
        k.work.heading = k.contact_angle_reversed();
        k.object.state = kGliderWalk;
    }
    if (k.move_blocked(kProbeMode, kProbeReach, {0.0f, 0.0f, 0.0f})) {
        if (f.latch == 0) {
            f.latch = 1;
            f.step = kTurnBack;
            k.object.state = kGliderLookAround;
        }
    } else {
        f.step = kFreeTurn;
        f.latch = 0;
        k.object.state = kGliderLookAround;
    }
    k.work.heading = k.object.rotation_y;
}

// Defeated in the jump attack it flies up spinning for 13 frames; elsewhere it goes at once.
void velm_s31_k282_fly_death(std::uint8_t* rdram, guest_context* ctx) {
    using namespace jumping_glider;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.stop();
        f.distance = 0;
        k.work.speed = kFlySpeed;
        if (f.latch != 0) {
            f.distance = kFlyNone;
        }
        k.work.heading = player_yaw(k);
    }
    if (f.latch == 0) {
        k.object.y = k.equation(site::kGliderFlyUpSite, k.object.y + kFlyRise);
        k.object.rotation_y = k.equation(site::kGliderFlySpinSite, k.wrap(k.object.rotation_y, kFlySpin));
        k.set_velocity_from_heading();
    }
    f.distance = static_cast<std::int16_t>(f.distance + 1);
    if (f.distance > kFlyFrames) {
        k.destroy();
    }
}

void velm_s31_remaining_802236D0(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s31_remaining_802236D0, kRomAddress, velm_s31_remaining_802236D0)) {
        return;
    }
    const std::int32_t state = k.object.state;
    if (!jump_table_has_case(k.mem(), jumping_glider::kStates,
                             static_cast<std::int32_t>(static_cast<std::uint32_t>(state) - 1u))) {
        return;
    }
    switch (state) {
        case kGliderLookAround:
            k.call().call(velm_s31_k282_look_around);
            break;
        case kGliderWalk:
            k.call().call(velm_s31_k282_walk);
            break;
        case kGliderJump:
            k.call().call(velm_s31_remaining_80222A7C);
            break;
        case kGliderRecoil:
            k.call().call(velm_s31_k282_recoil);
            break;
        case kGliderKnockback:
            k.call().call(velm_s31_k282_knockback);
            break;
        case kStateDefeated:
            k.call().call(velm_s31_k282_fly_death);
            break;
        default:
            break;
    }
}
