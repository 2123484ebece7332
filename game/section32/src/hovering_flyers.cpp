// Kinds 287 and 289, the hovering flyers: one creature in two variants, its states told once and
// run with each variant's state numbers and sites.
#include "game/section32/hovering_flyers.h"

#include "game/section00/service_wrappers.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section32/addresses.h"
#include "game/section32/hook_sites.h"
#include "game/stage_overlays/enemy_frame.h"
#include "runtime/guest_frame.h"

#include <cmath>

using namespace game::section32;
using namespace game::stage_overlays;

namespace hovering_flyers {

constexpr float kHoverBase = 80.0f;
constexpr std::int16_t kHoverTop = 100;
constexpr float kClearance = 100.0f;
constexpr float kProbeRaise = 5.0f;
constexpr float kEngageRadius = 500.0f;
constexpr std::uint32_t kProbeMode = 1;
constexpr float kReach = 50.0f;
constexpr std::uint32_t kHumSound = 0x120;
constexpr float kDashSpeed = 40.0f;
constexpr float kDriftSpeed = 10.0f;
constexpr float kDiveSpeed = 20.0f;
constexpr float kSpinSpeed = 20.0f;
constexpr float kTurnStep = 20.0f;
constexpr float kFaceStep = 10.0f;
constexpr float kShrink = 0.05f;
constexpr float kSmallest = 0.1f;
constexpr float kTumble = 30.0f;
constexpr std::int16_t kTumbleFrames = 25;
constexpr float kDescent = 10.0f;
constexpr float kDescentSpeed = 20.0f;
constexpr float kStartAbove = 50.0f;
constexpr float kStartProbeDepth = -100.0f;

enum Animation : std::uint32_t { kHang = 0, kFlap = 1 };
// Work +0x3A: why the next turn state turns.
enum TurnCause : std::int16_t { kNoCause = 0, kTurnAbout = 1, kBumped = 2 };
// The engage state's sub-phases, work +0x36.
enum EngageStep : std::int16_t { kFace = 0, kBackOff = 1, kSideStep = 2, kDive = 3 };

// The work block's counters of the family.
constexpr std::size_t kHeadingDrawn = 0;  // +0x34, kind 287
constexpr std::size_t kStep = 1;          // +0x36: sub-phase; the defeat's frame counter
constexpr std::size_t kTimer = 2;         // +0x38
constexpr std::size_t kCause = 3;         // +0x3A
constexpr std::size_t kDirection = 4;     // +0x3C
constexpr std::size_t kHover = 5;         // +0x3E
constexpr std::size_t kTurnLeft = 5;      // value +0x5C, the yaw's distance from the heading

// The sites of the hover step that ends a state: the decay's, the clearance's and the height's.
struct HoverSites {
    std::uint32_t decay;
    std::uint32_t clear;
    std::uint32_t height;
};

// A state and the routine that runs it.
struct StateRoutine {
    std::int32_t state;
    guest_func routine;
};

// One variant: its states' routines, its state numbers (0 where it has none), whether its wander draws the heading once
// and may start a spin, whether its dive restarts the flapping, and its sites.
struct Flyer {
    StateRoutine routines[5];
    std::int32_t wander;
    std::int32_t turn;
    std::int32_t engage;
    std::int32_t spin;
    bool draws_heading;
    bool dive_flaps;
    HoverSites wander_sites;
    std::uint32_t turn_yaw;
    HoverSites turn_sites;
    std::uint32_t face_rise;
    std::uint32_t face_yaw;
    std::uint32_t back_off_rise;
    std::uint32_t side_step_rise;
    std::uint32_t dive_sink;
    std::uint32_t dive_rise;
    HoverSites engage_sites;
    std::uint32_t shrink;
    std::uint32_t shrink_floor;
    std::uint32_t shrink_y;
    std::uint32_t shrink_z;
    std::uint32_t tumble;
};

constexpr Flyer kKind287{{{1, velm_s32_k287_wander},
                          {2, velm_s32_k287_turn},
                          {3, velm_s32_k287_engage},
                          {4, velm_s32_k287_spin},
                          {kStateDefeated, velm_s32_k287_defeat}},
                         1,
                         2,
                         3,
                         4,
                         true,
                         true,
                         {site::kFlyerWanderDecaySite, site::kFlyerWanderClearSite, site::kFlyerWanderHeightSite},
                         site::kFlyerTurnYawSite,
                         {site::kFlyerTurnDecaySite, site::kFlyerTurnClearSite, site::kFlyerTurnHeightSite},
                         site::kFlyerFaceRiseSite,
                         site::kFlyerFaceYawSite,
                         site::kFlyerBackOffRiseSite,
                         site::kFlyerSideStepRiseSite,
                         site::kFlyerDiveSinkSite,
                         site::kFlyerDiveRiseSite,
                         {0, site::kFlyerEngageClearSite, site::kFlyerEngageHeightSite},
                         site::kFlyerShrinkSite,
                         site::kFlyerShrinkFloorSite,
                         site::kFlyerShrinkYSite,
                         site::kFlyerShrinkZSite,
                         site::kFlyerTumbleSite};

constexpr Flyer kKind289{{{1, velm_s32_k289_descend},
                          {2, velm_s32_k289_wander},
                          {3, velm_s32_k289_turn},
                          {4, velm_s32_k289_engage},
                          {kStateDefeated, velm_s32_k289_defeat}},
                         2,
                         3,
                         4,
                         0,
                         false,
                         false,
                         {site::kSinkerWanderDecaySite, site::kSinkerWanderClearSite, site::kSinkerWanderHeightSite},
                         site::kSinkerTurnYawSite,
                         {site::kSinkerTurnDecaySite, site::kSinkerTurnClearSite, site::kSinkerTurnHeightSite},
                         site::kSinkerFaceRiseSite,
                         site::kSinkerFaceYawSite,
                         site::kSinkerBackOffRiseSite,
                         site::kSinkerSideStepRiseSite,
                         site::kSinkerDiveSinkSite,
                         site::kSinkerDiveRiseSite,
                         {0, site::kSinkerEngageClearSite, site::kSinkerEngageHeightSite},
                         site::kSinkerShrinkSite,
                         site::kSinkerShrinkFloorSite,
                         site::kSinkerShrinkYSite,
                         site::kSinkerShrinkZSite,
                         site::kSinkerTumbleSite};

constexpr JumpTable kKind287States{
    "velm_s32_remaining_8021E8C4", kKind287StateJump, kKind287StateTable, 10, kRamAddress, kCodeEnd};
constexpr JumpTable kKind289States{
    "velm_s32_remaining_80220190", kKind289StateJump, kKind289StateTable, 10, kRamAddress, kCodeEnd};

GuestField<std::int16_t> counter(const EnemyKind& k, std::size_t i) { return k.work.counter[i]; }

// A store of the hover height, handed to the native layer first, which notes the counter's step.
void set_hover(const EnemyKind& k, std::uint32_t site, std::int32_t value) {
    k.equation_site(site);
    counter(k, kHover) = static_cast<std::int16_t>(value);
}

// The hover height raised by 5 (at most 100), or lowered by `down` (at least 0).
void rise(const EnemyKind& k, std::uint32_t site) {
    set_hover(k, site, counter(k, kHover) + 5);
    if (counter(k, kHover) > kHoverTop) {
        counter(k, kHover) = kHoverTop;
    }
}
void sink(const EnemyKind& k, std::uint32_t site, std::int32_t down) {
    set_hover(k, site, counter(k, kHover) - down);
    if (counter(k, kHover) < 0) {
        counter(k, kHover) = 0;
    }
}

// The step that ends every state but the defeat: the height under the next position, the hover
// height dropped where the ceiling is near, and the height set from both. The ground height stays
// in the frame's local at sp + 24 while the height is stored: the native layer reads it there.
void hover_step(const EnemyKind& k, const HoverSites& s) {
    GuestStackFrame frame{k.context(), 16};
    const game::section03::velm_probe_heights heights{k.mem(), frame.local(8)};
    if (s.decay != 0) {
        sink(k, s.decay, 10);
    }
    k.call()
        .arg(k.object.address())
        .arg(heights.ground.address())
        .arg(heights.second.address())
        .arg_float_bits(0.0f)
        .arg_float_bits(kProbeRaise)
        .arg_float_bits(0.0f)
        .call_at(game::section03::fn::velm_object_probe_next_position);
    const float ground = heights.ground;
    const float second = heights.second;
    if (k.object.y + kClearance >= second) {
        set_hover(k, s.clear, 0);
    }
    k.object.y = k.equation(s.height, (static_cast<float>(counter(k, kHover)) + ground) + kHoverBase);
}

// Blocked ahead, or, where not, touched.
bool bumped(const EnemyKind& k, FramePoint offset) {
    return k.move_blocked(kProbeMode, kReach, offset) || k.has_contact();
}

void move_along_heading(const EnemyKind& k) {
    k.work.velocity_y = 0.0f;
    k.set_velocity_from_heading();
}

void start_turn(const EnemyKind& k, const Flyer& f, TurnCause cause) {
    counter(k, kStep) = kFace;
    counter(k, kTimer) = 0;
    counter(k, kCause) = cause;
    k.enter(f.turn);
}

void start_engage(const EnemyKind& k, const Flyer& f) {
    k.enter(f.engage);
    counter(k, kStep) = 0;
    k.work.speed = 0.0f;
}

std::int16_t count_up(const EnemyKind& k) {
    counter(k, kTimer) = static_cast<std::int16_t>(counter(k, kTimer) + 1);
    return counter(k, kTimer);
}

void animate(const EnemyKind& k, Animation a) { k.start_animation(k.object.address(), a); }

// The end of a dash: a new speed, the heading turned by `turn` and flapping again.
void dash_on(const EnemyKind& k, std::int16_t next, float turn) {
    counter(k, kStep) = next;
    counter(k, kTimer) = 0;
    k.work.speed = kDashSpeed;
    k.work.heading = k.wrap(k.work.heading, turn);
    animate(k, kFlap);
}

// A dash that speeds up at frame `speed_up` (0 never), pauses at frame `pause` and ends once the
// timer passes `end`; true at its end.
bool dash(const EnemyKind& k, std::int16_t speed_up, std::int16_t pause, std::int16_t end) {
    const std::int16_t t = count_up(k);
    if (t == speed_up) {
        k.work.speed = kDashSpeed;
    }
    if (t == pause) {
        k.work.speed = 0.0f;
        animate(k, kHang);
    }
    return t >= end;
}

void wander(const EnemyKind& k, const Flyer& f) {
    if (k.first_run()) {
        if (f.draws_heading && counter(k, kHeadingDrawn) == 0) {
            k.work.heading = static_cast<float>(k.random_below(359));
            k.object.rotation_y = k.work.heading;
            counter(k, kHeadingDrawn) = 1;
        }
        counter(k, kStep) = 0;
        counter(k, kTimer) = 0;
        counter(k, kHover) = 0;
        k.work.speed = kDriftSpeed;
        animate(k, kFlap);
    }
    switch (counter(k, kStep)) {
        case 0:
            if (dash(k, 3, 7, 10)) {
                dash_on(k, 1, 120.0f);
                if (f.spin != 0 && k.random_below(2) == 0) {
                    k.enter(f.spin);
                }
                if (k.player_within(kEngageRadius)) {
                    start_engage(k, f);
                }
            }
            break;
        case 1:
            if (dash(k, 0, 5, 8)) {
                counter(k, kStep) = 2;
                counter(k, kTimer) = 0;
                k.work.speed = kDashSpeed;
                const std::int32_t r = k.random_below(50);
                k.work.heading = k.wrap(k.work.heading, static_cast<float>(r + 200));
                animate(k, kFlap);
                if (k.player_within(kEngageRadius)) {
                    start_engage(k, f);
                }
            }
            break;
        case 2:
            if (dash(k, 0, 7, 10)) {
                start_turn(k, f, kTurnAbout);
                if (k.player_within(kEngageRadius)) {
                    k.object.state = f.engage;
                    k.work.speed = 0.0f;
                }
            }
            break;
        default:
            break;
    }
    move_along_heading(k);
    if (bumped(k, {0.0f, 0.0f, 0.0f})) {
        if (counter(k, kCause) != kBumped) {
            start_turn(k, f, kBumped);
        }
    } else if (counter(k, kCause) == kBumped) {
        counter(k, kCause) = kNoCause;
    }
    hover_step(k, f.wander_sites);
}

// The yaw turned toward the heading by at most `step`; true once the two lie within `step`.
bool turn_yaw(const EnemyKind& k, float step, std::uint32_t site, bool aim_at_player) {
    const std::int32_t d = k.call()
                               .f12(k.object.rotation_y)
                               .f14(k.work.heading)
                               .arg_float_bits(step)
                               .call_at(game::section03::fn::velm_angle_turn_direction)
                               .s_v0();
    counter(k, kDirection) = static_cast<std::int16_t>(d);
    k.object.rotation_y = k.equation(site, k.wrap(k.object.rotation_y, step * static_cast<float>(d)));
    if (aim_at_player) {
        k.work.heading = k.angle_to_player();
    }
    const auto left = k.work.value_float[kTurnLeft];
    left = std::fabs(k.object.rotation_y - k.work.heading);
    return left <= step || left >= 360.0f - step;
}

void turn(const EnemyKind& k, const Flyer& f) {
    if (k.first_run()) {
        k.work.speed = 0.0f;
        if (counter(k, kCause) == kTurnAbout) {
            k.work.heading = k.wrap(k.work.heading, 180.0f);
        } else if (counter(k, kCause) == kBumped) {
            const std::int32_t r = k.random_below(90);
            k.work.heading = k.wrap(k.work.heading, static_cast<float>(r + 90));
        }
        animate(k, kHang);
    }
    if (count_up(k) > 50) {
        counter(k, kTimer) = 50;
    }
    if (counter(k, kTimer) >= 30 && turn_yaw(k, kTurnStep, f.turn_yaw, false)) {
        k.enter(f.wander);
    }
    move_along_heading(k);
    hover_step(k, f.turn_sites);
}

// The engage state given up: the player is gone or the creature bumped into something.
void give_up(const EnemyKind& k, const Flyer& f) {
    start_turn(k, f, kBumped);
    k.stop_sound_in(0);
}

void engage(const EnemyKind& k, const Flyer& f) {
    if (k.first_run()) {
        k.work.speed = 0.0f;
        counter(k, kStep) = kFace;
        counter(k, kTimer) = 0;
        animate(k, kFlap);
        k.play_sound(kHumSound);
    }
    const std::int16_t step = counter(k, kStep);
    switch (step) {
        case kFace:
            rise(k, f.face_rise);
            if (turn_yaw(k, kFaceStep, f.face_yaw, true)) {
                counter(k, kStep) = kBackOff;
                counter(k, kTimer) = 0;
                k.work.speed = kDriftSpeed;
                k.work.heading = k.object.rotation_y;
                animate(k, kFlap);
                if (k.random_below(3) == 0 && counter(k, kHover) == kHoverTop) {
                    counter(k, kStep) = kDive;
                    k.work.heading = k.object.rotation_y;
                    if (f.dive_flaps) {
                        animate(k, kFlap);
                    }
                    k.work.speed = kDiveSpeed;
                }
            }
            break;
        case kBackOff:
            rise(k, f.back_off_rise);
            if (dash(k, 0, 8, 12)) {
                counter(k, kStep) = kSideStep;
                counter(k, kTimer) = 0;
                k.work.speed = kDriftSpeed;
                k.work.heading = k.wrap(k.work.heading, 220.0f);
                animate(k, kFlap);
            }
            break;
        case kSideStep:
            rise(k, f.side_step_rise);
            if (dash(k, 0, 8, 12)) {
                counter(k, kStep) = kFace;
                counter(k, kTimer) = 0;
            }
            break;
        case kDive: {
            const std::int16_t t = count_up(k);
            if (t == 25) {
                k.work.speed = 0.0f;
                animate(k, kHang);
            }
            if (t < 75) {
                sink(k, f.dive_sink, 15);
            } else {
                rise(k, f.dive_rise);
            }
            if (t >= 80) {
                counter(k, kStep) = kFace;
                counter(k, kTimer) = 0;
            }
            break;
        }
        default:
            break;
    }
    if (step == kBackOff || step == kSideStep || step == kDive) {
        k.object.rotation_y = k.angle_to_player();
    }
    if (!k.player_within(kEngageRadius)) {
        give_up(k, f);
    }
    move_along_heading(k);
    if (bumped(k, {0.0f, 50.0f, 0.0f})) {
        give_up(k, f);
    }
    hover_step(k, f.engage_sites);
}

void spin(const EnemyKind& k, const Flyer& f) {
    if (k.first_run()) {
        k.work.speed = kSpinSpeed;
        counter(k, kTimer) = 0;
        k.work.heading = k.object.rotation_y;
        animate(k, kFlap);
    }
    k.work.heading = k.equation(site::kFlyerSpinHeadingSite, k.wrap(k.work.heading, 15.0f));
    k.object.rotation_y = k.equation(site::kFlyerSpinYawSite, k.work.heading);
    if (count_up(k) >= 30) {
        k.enter(f.turn);
        k.work.speed = 0.0f;
        counter(k, kTimer) = 0;
        counter(k, kCause) = kTurnAbout;
    }
    if (k.player_within(kEngageRadius)) {
        k.enter(f.engage);
        counter(k, kTimer) = 0;
        k.work.speed = 0.0f;
    }
    move_along_heading(k);
    if (bumped(k, {0.0f, 0.0f, 0.0f})) {
        counter(k, kCause) = kBumped;
        counter(k, kTimer) = 0;
        k.enter(f.turn);
    }
    hover_step(k, {site::kFlyerSpinDecaySite, site::kFlyerSpinClearSite, site::kFlyerSpinHeightSite});
}

// The floor of the shrink goes to the native layer in f2, as the routine holds it there.
float floored(const EnemyKind& k, std::uint32_t site) {
    guest_set_fpr_s(k.context(), 2, kSmallest);
    velm_native_enemy_equation_hook(k.rdram(), k.context(), site);
    return guest_fpr_s(k.context(), 2);
}

void defeat(const EnemyKind& k, const Flyer& f) {
    if (k.first_run()) {
        k.work.speed = 0.0f;
        counter(k, kStep) = 0;
        k.stop();
    }
    const float s = k.object.scale_x - kShrink;
    k.object.scale_x = k.equation(f.shrink, s);
    if (s <= kSmallest) {
        k.object.scale_x = floored(k, f.shrink_floor);
    }
    k.object.scale_y = k.equation(f.shrink_y, k.object.scale_x);
    k.object.scale_z = k.equation(f.shrink_z, k.object.scale_x);
    counter(k, kStep) = static_cast<std::int16_t>(counter(k, kStep) + 1);
    if (counter(k, kStep) < kTumbleFrames) {
        k.object.rotation_x = k.equation(f.tumble, k.wrap(k.object.rotation_x, kTumble));
    } else if (k.object.scale_x == kSmallest && k.object.scale_y == kSmallest && k.object.scale_z == kSmallest) {
        counter(k, kStep) = 0;
        k.destroy();
    }
}

// Kind 289's first state: it heads for the player from above and sinks 10 a frame until it is 80
// above the ground.
void descend(const EnemyKind& k) {
    if (k.first_run()) {
        k.work.speed = kDescentSpeed;
        counter(k, kStep) = 0;
        counter(k, kTimer) = 0;
        k.work.heading = k.angle_to_player();
        k.object.rotation_y = k.work.heading;
        if (const EnemyKind::FloorProbe start = k.probe_collision(kStartProbeDepth); start.result == 1) {
            k.object.y = start.second + kStartAbove;
        }
        animate(k, kFlap);
        k.play_sound(kHumSound);
    }
    if (count_up(k) >= 30) {
        k.work.speed = 0.0f;
        counter(k, kTimer) = 30;
    }
    const float ground = k.probe_collision(0.0f).first;
    const float t = k.object.y - kDescent;
    k.object.y = k.equation(site::kSinkerDescendSite, t);
    if (ground + kHoverBase >= t) {
        k.enter(kKind289.turn);
        counter(k, kCause) = kTurnAbout;
        k.stop_sound_in(0);
    }
    move_along_heading(k);
    if (bumped(k, {0.0f, 0.0f, 0.0f})) {
        k.work.speed = 0.0f;
    }
}

// The behaviour routine: the native layer's offer first, then the state through the jump table.
void behave(const EnemyKind& k, const Flyer& f, const JumpTable& table, guest_func routine, std::uint32_t address) {
    if (k.enemy_layer_ran(address, kRomAddress, routine)) {
        return;
    }
    const std::int32_t state = k.object.state;
    if (!jump_table_has_case(k.mem(), table, static_cast<std::int32_t>(static_cast<std::uint32_t>(state) - 1u))) {
        return;
    }
    for (const StateRoutine& r : f.routines) {
        if (r.state == state) {
            k.call().call(r.routine);
        }
    }
}

}  // namespace hovering_flyers

void velm_s32_k287_wander(std::uint8_t* rdram, guest_context* ctx) {
    hovering_flyers::wander(EnemyKind{rdram, ctx}, hovering_flyers::kKind287);
}

void velm_s32_k287_turn(std::uint8_t* rdram, guest_context* ctx) {
    hovering_flyers::turn(EnemyKind{rdram, ctx}, hovering_flyers::kKind287);
}

void velm_s32_k287_engage(std::uint8_t* rdram, guest_context* ctx) {
    hovering_flyers::engage(EnemyKind{rdram, ctx}, hovering_flyers::kKind287);
}

void velm_s32_k287_spin(std::uint8_t* rdram, guest_context* ctx) {
    hovering_flyers::spin(EnemyKind{rdram, ctx}, hovering_flyers::kKind287);
}

void velm_s32_k287_defeat(std::uint8_t* rdram, guest_context* ctx) {
    hovering_flyers::defeat(EnemyKind{rdram, ctx}, hovering_flyers::kKind287);
}

void velm_s32_remaining_8021E8C4(std::uint8_t* rdram, guest_context* ctx) {
    hovering_flyers::behave(EnemyKind{rdram, ctx}, hovering_flyers::kKind287, hovering_flyers::kKind287States,
                            velm_s32_remaining_8021E8C4, fn::velm_s32_remaining_8021E8C4);
}

void velm_s32_k289_descend(std::uint8_t* rdram, guest_context* ctx) { hovering_flyers::descend(EnemyKind{rdram, ctx}); }

void velm_s32_k289_wander(std::uint8_t* rdram, guest_context* ctx) {
    hovering_flyers::wander(EnemyKind{rdram, ctx}, hovering_flyers::kKind289);
}

void velm_s32_k289_turn(std::uint8_t* rdram, guest_context* ctx) {
    hovering_flyers::turn(EnemyKind{rdram, ctx}, hovering_flyers::kKind289);
}

void velm_s32_k289_engage(std::uint8_t* rdram, guest_context* ctx) {
    hovering_flyers::engage(EnemyKind{rdram, ctx}, hovering_flyers::kKind289);
}

void velm_s32_k289_defeat(std::uint8_t* rdram, guest_context* ctx) {
    hovering_flyers::defeat(EnemyKind{rdram, ctx}, hovering_flyers::kKind289);
}

void velm_s32_remaining_80220190(std::uint8_t* rdram, guest_context* ctx) {
    hovering_flyers::behave(EnemyKind{rdram, ctx}, hovering_flyers::kKind289, hovering_flyers::kKind289States,
                            velm_s32_remaining_80220190, fn::velm_s32_remaining_80220190);
}
