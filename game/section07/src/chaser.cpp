// Kind 360, the chaser.
#include "game/section07/chaser.h"

#include "game/section03/object_creation.h"
#include "game/section07/addresses.h"
#include "game/section07/hook_sites.h"
#include "game/section07/path_runner.h"
#include "level_steps.h"

#include <algorithm>

using namespace game::section07;
using namespace game::stage_overlays;

namespace chaser {

constexpr float kWakeRadius = 800.0f;
constexpr float kGiveUpRadius = 1200.0f;
constexpr float kSoundRadius = 1000.0f;
constexpr float kUp = 270.0f;
constexpr float kDown = 90.0f;
constexpr float kRise = 5.0f;
constexpr float kRiseTurn = 10.0f;
constexpr float kMostTurn = 10.0f;
constexpr float kTopSpeed = 40.0f;
constexpr float kTurnFrom = 20.0f;
constexpr float kPushSpeed = 15.0f;
constexpr float kBankLimit = 20.0f;
constexpr float kTurnFrame = 36.0f;
constexpr std::uint32_t kTurnSound = 270;
constexpr std::uint32_t kSoundSlot = 2;
constexpr std::uint32_t kWallMode = 4;
constexpr float kWallAhead = 100.0f;
constexpr std::int16_t kShakeTicks = 40;
constexpr std::int16_t kFadeTicks = 31;
constexpr std::int16_t kReleaseAt = 10;
constexpr float kShake = 10.0f;

// The chase's phases.
enum Phase : std::int16_t { kRising = 0, kChasing = 1, kTurning = 2, kSinking = 3 };

struct Fields {
    explicit Fields(const EnemyKind& k)
        : phase(k.work.counter[0]),
          flag(k.work.counter[1]),
          roll_step(k.work.counter[2]),
          base(k.work.value_float[4]) {}
    GuestField<std::int16_t> phase;
    // The knock-back flag while chasing, the tick count while defeated.
    GuestField<std::int16_t> flag;
    GuestField<std::int16_t> roll_step;
    GuestField<float> base;
};

// The yaw's turn toward the player this tick, at most 10 either way.
float turn_toward(const EnemyKind& k) {
    return std::clamp(short_way(k.object.rotation_y, k.angle_to_player()), -kMostTurn, kMostTurn);
}

bool wall_met(const EnemyKind& k) {
    if (!k.move_blocked(kWallMode, kWallAhead, {0.0f, 0.0f, 0.0f})) {
        return false;
    }
    k.work.heading = k.bounce_heading();
    return true;
}

void rise(const EnemyKind& k, const Fields& f) {
    k.work.heading = k.turn_toward_player(kRiseTurn);
    if (k.work.vertical_speed > 0.0f) {
        k.work.vertical_speed = k.equation(site::kChaserRiseSite,
                                           static_cast<float>(k.work.vertical_speed - k.constant(kKind360RiseSlowing)));
    }
    if (k.animation_ended()) {
        k.work.vertical_speed = 0.0f;
        f.phase = kChasing;
    }
}

void chase(const EnemyKind& k, const Fields& f) {
    if (f.flag != 0) {
        return;
    }
    if (k.work.speed < kTopSpeed) {
        k.work.speed = k.equation(site::kChaserSpeedUpSite, k.work.speed + 2.0f);
    }
    const float off = k.wrap(k.work.heading, -k.angle_to_player());
    if (off >= 60.0f && off <= 300.0f && k.work.speed > kTurnFrom) {
        if (off <= 180.0f) {
            f.roll_step = 2;
            k.start_held_animation(2);
            show_script(k, 3, kSlot3TurnScript);
        } else {
            f.roll_step = -2;
            k.start_held_animation(3);
            show_script(k, 4, kSlot4TurnScript);
        }
        show_script(k, 2, kSlot2TurnScript);
        if (k.player_within_flat(kSoundRadius)) {
            play_in_slot(k, kSoundSlot, kTurnSound);
        }
        f.phase = kTurning;
    } else if (!k.player_within_flat(kGiveUpRadius)) {
        k.start_held_animation(1);
        k.work.vertical_speed = kRise;
        k.work.pitch = kDown;
        f.phase = kSinking;
    }
}

// A banked turn: the roll leans in while fast and levels while slow, the speed falls by 2 a tick.
void bank(const EnemyKind& k, const Fields& f, float step) {
    if (k.frame_reached(kTurnFrame, frame_site(7, site::kChaserTurnFrameSite))) {
        pause_animation(k, 1);
        show_script(k, 2, kSlot2Script);
    }
    k.object.rotation_y = k.equation(site::kChaserTurnYawSite, k.wrap(k.object.rotation_y, step));
    const float roll = k.object.rotation_z;
    const auto lean = static_cast<float>(f.roll_step.get());
    if (k.work.speed > kTurnFrom) {
        if (roll < kBankLimit || roll > 360.0f - kBankLimit) {
            k.object.rotation_z = k.equation(site::kChaserBankSite, k.wrap(roll, lean));
        }
    } else if (roll != 0.0f) {
        k.object.rotation_z = k.equation(site::kChaserBankSite, k.wrap(roll, -lean));
    }
    if (k.work.speed > 2.0f) {
        k.work.speed = k.equation(site::kChaserTurnSlowingSite, k.work.speed - 2.0f);
        return;
    }
    k.call().arg(k.object.address()).arg(kSoundSlot).call_at(game::section00::fn::velm_object_stop_sound);
    pause_animation(k, 0);
    k.work.heading = k.object.rotation_y.get();
    show_script(k, 3, kSlot3Script);
    show_script(k, 4, kSlot4Script);
    f.phase = kChasing;
}

void sink(const EnemyKind& k) {
    if (k.work.speed > 5.0f) {
        k.work.speed = k.equation(site::kChaserSinkSlowingSite, k.work.speed - 5.0f);
    } else {
        k.work.speed = 0.0f;
    }
    const EnemyKind::FloorProbe floor = k.probe_floor(0.0f);
    if (floor.result == 1) {
        k.object.y = floor.second;
        k.work.vertical_speed = 0.0f;
        k.work.pitch = 0.0f;
        k.enter(kChaserWait);
    }
}

void knock_back(const EnemyKind& k, const Fields& f) {
    f.flag = 1;
    k.work.speed = kPushSpeed;
}

}  // namespace chaser

void velm_s7_kind360_wait(std::uint8_t* rdram, guest_context* ctx) {
    using namespace chaser;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.vertical_speed = 0.0f;
        for (std::uint32_t i = 0; i < std::size(kKind360WaitScripts); ++i) {
            show_script(k, 2 + i, kKind360WaitScripts[i]);
        }
        place_on_ground(k);
    }
    set_velocities(k);
    if (k.player_within_flat(kWakeRadius)) {
        k.enter(kChaserChase);
        k.start_held_animation(0);
    }
}

void velm_s7_kind360_chase(std::uint8_t* rdram, guest_context* ctx) {
    using namespace chaser;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.vertical_speed = kRise;
        k.work.pitch = kUp;
        f.roll_step = 0;
        f.flag = 0;
        f.phase = kRising;
    }
    const float step = turn_toward(k);
    switch (f.phase) {
        case kRising:
            rise(k, f);
            break;
        case kChasing:
            chase(k, f);
            break;
        case kTurning:
            bank(k, f, step);
            break;
        case kSinking:
            sink(k);
            break;
        default:
            break;
    }
    if (k.has_contact()) {
        k.work.heading = k.contact_angle_reversed();
        if (f.phase != kTurning) {
            knock_back(k, f);
        }
    }
    set_velocities(k);
    if (wall_met(k)) {
        // A wall turns it even in a banked turn, which takes no knock-back.
        if (f.phase == kTurning) {
            return;
        }
        knock_back(k, f);
    }
    if (f.phase == kTurning) {
        return;
    }
    if (f.flag == 1) {
        k.work.speed = k.equation(site::kChaserPushSlowingSite, k.work.speed - 1.0f);
        k.object.rotation_y = k.equation(site::kChaserPushYawSite, k.wrap(k.object.rotation_y, step));
        if (k.work.speed <= 0.0f) {
            k.work.heading = k.object.rotation_y.get();
            f.flag = 0;
        }
    } else {
        k.object.rotation_y = k.work.heading.get();
    }
}

void velm_s7_kind360_defeat(std::uint8_t* rdram, guest_context* ctx) {
    using namespace chaser;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        f.flag = 0;
        f.phase = 0;
        place_on_ground(k);
        f.base = k.object.y.get();
        k.work.vertical_speed = 0.0f;
        k.start_animation(k.object.address(), 4);
        if (k.work.child[0] == -1) {
            k.call()
                .arg(k.object.address())
                .arg(0u)
                .arg(kHangingChildList)
                .arg_float_bits(k.object.x)
                .arg_float_bits(k.object.y)
                .arg_float_bits(k.object.z)
                .arg_float_bits(0.0f)
                .call_at(game::section03::fn::velm_object_create_child);
        }
    }
    if (k.work.speed > 2.0f) {
        k.work.speed = k.equation(site::kChaserDefeatSlowingSite, k.work.speed - 2.0f);
    } else {
        k.work.speed = 0.0f;
    }
    const auto& ticks = f.flag;
    if (f.phase == 0) {
        k.object.y = (ticks & 1) == 0 ? f.base + kShake : f.base - kShake;
        ticks = static_cast<std::int16_t>(ticks + 1);
        if (ticks > kShakeTicks) {
            f.phase = 1;
            ticks = 0;
            place_on_ground(k);
            k.create_group_here(kKind360RemainsList);
        }
    } else {
        ticks = static_cast<std::int16_t>(ticks + 1);
        if (ticks >= kFadeTicks) {
            k.destroy();
            return;
        }
        if (ticks == kReleaseAt && k.work.child[0] != -1) {
            k.call().arg(k.object.address()).arg(0u).call_at(game::section03::fn::velm_object_detach_child);
        }
    }
    if (k.has_contact()) {
        k.work.heading = k.contact_angle_reversed();
    }
    set_velocities(k);
    wall_met(k);
}

void velm_s7_kind360_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s7_kind360_behaviour, kRomAddress, velm_s7_kind360_behaviour)) {
        return;
    }
    switch (k.object.state) {
        case kChaserWait:
            k.call().call(velm_s7_kind360_wait);
            break;
        case kChaserChase:
            k.call().call(velm_s7_kind360_chase);
            break;
        case kStateDefeated:
            k.call().call(velm_s7_kind360_defeat);
            break;
        default:
            break;
    }
}
