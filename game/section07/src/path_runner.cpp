// Kind 359, the path runner.
#include "game/section07/path_runner.h"

#include "game/section00/point_tables.h"
#include "game/section03/object_creation.h"
#include "game/section03/world_module.h"
#include "game/section07/addresses.h"
#include "game/section07/hook_sites.h"
#include "level_steps.h"
#include "osemu/errors.h"

#include <cstdio>

using namespace game::section07;
using namespace game::stage_overlays;

namespace path_runner {

constexpr std::int16_t kDefaultTop = 25;
constexpr std::int16_t kSlowest = 10;
constexpr std::int16_t kTurnTicks = 30;
constexpr float kWakeRadius = 1000.0f;
constexpr float kUp = 270.0f;
constexpr float kDown = 90.0f;
constexpr float kRise = 5.0f;
constexpr float kSink = 2.0f;
constexpr float kAcceleration = 2.0f;
constexpr float kTurnSpeed = 10.0f;
constexpr float kLostSpeed = 5.0f;
constexpr std::int16_t kShakeTicks = 30;
constexpr float kShake = 15.0f;
constexpr float kTurnFrame = 36.0f;
constexpr std::uint32_t kTurnSound = 270;
constexpr std::uint32_t kDiveSound = 263;
constexpr std::uint32_t kSoundSlot = 2;
constexpr std::int16_t kDropKind = 362;
constexpr std::int32_t kMostDropped = 2;
constexpr float kDropAbove = 1000.0f;
constexpr std::int16_t kWaitTicks = 100;
constexpr std::int16_t kSlowTicks = 30;
constexpr std::int16_t kLostSlowTicks = 20;
constexpr std::int16_t kHitWaitFrom = -20;
constexpr std::uint32_t kRecordBytes = 204;

constexpr JumpTable kPathJumps{"velm_s7_level1_8021D6D0", 0x8021D7FC, kKind359PathJumps, 6, kRamAddress, kCodeEnd};

struct Fields {
    explicit Fields(const EnemyKind& k)
        : phase(k.work.counter[0]),
          ticks(k.work.counter[1]),
          roll_step(k.work.counter[2]),
          shakes(k.work.counter[4]),
          shaken(k.work.counter[5]),
          top(k.work.counter[6]),
          target(k.work.counter[7]),
          last(k.work.counter[8]),
          table(k.work.value[0]),
          target_x(k.work.value_float[4]),
          target_z(k.work.value_float[5]),
          yaw_step(k.work.value_float[8]),
          run_out(k.work.value_float[12]) {}
    GuestField<std::int16_t> phase;
    GuestField<std::int16_t> ticks;
    GuestField<std::int16_t> roll_step;
    GuestField<std::int16_t> shakes;
    GuestField<std::int16_t> shaken;
    GuestField<std::int16_t> top;
    GuestField<std::int16_t> target;
    GuestField<std::int16_t> last;
    GuestField<std::uint32_t> table;
    GuestField<float> target_x;
    GuestField<float> target_z;
    GuestField<float> yaw_step;
    GuestField<float> run_out;
};

struct Waypoint {
    float x;
    float z;
};

Waypoint waypoint(const EnemyKind& k, const Fields& f, std::int16_t index) {
    using game::section00::velm_floor_point;
    const velm_floor_point at{k.mem(), f.table + velm_floor_point::kSize * static_cast<std::uint16_t>(index)};
    return {static_cast<float>(at.x), static_cast<float>(at.z)};
}

void aim_at_target(const EnemyKind& k, const Fields& f) {
    const Waypoint next = waypoint(k, f, f.target);
    f.target_x = next.x;
    f.target_z = next.z;
}

// The corner's turn: the yaw step toward the waypoint after the one reached, and the bank's side.
void begin_turn(const EnemyKind& k, const Fields& f) {
    k.object.x = f.target_x.get();
    k.object.z = f.target_z.get();
    // Put back along its heading by the run-out, which the turn's slowing run covers.
    const auto angle = static_cast<float>(k.work.heading * k.constant(kKind359SineFactor));
    k.object.x = k.object.x - f.run_out * k.sin(angle);
    k.object.z = k.object.z - f.run_out * k.call().f12(angle).call_at(game::section00::fn::velm_cosf).f0();
    f.target = static_cast<std::int16_t>(f.target + 1);
    if (f.target > f.last) {
        f.target = 0;
    }
    const Waypoint next = waypoint(k, f, f.target);
    const float toward =
        k.call().f12(next.x - f.target_x).f14(next.z - f.target_z).call_at(game::section00::fn::velm_atan2_deg360).f0();
    f.yaw_step = static_cast<float>(short_way(k.work.heading, toward) * k.constant(kKind359TurnShare));
    if (f.yaw_step > 0.0f) {
        f.roll_step = -2;
        k.start_held_animation(3);
        show_script(k, 4, kSlot4TurnScript);
    } else {
        f.roll_step = 2;
        k.start_held_animation(2);
        show_script(k, 3, kSlot3TurnScript);
    }
    show_script(k, 2, kSlot2TurnScript);
    f.phase = 1;
    if (k.player_within_flat(kWakeRadius)) {
        play_in_slot(k, kSoundSlot, kTurnSound);
    }
}

// True when the run ends this tick.
bool run(const EnemyKind& k, const Fields& f) {
    const auto top = static_cast<float>(f.top.get());
    if (k.work.speed < top) {
        k.work.speed = k.equation(site::kRunnerSpeedUpSite, k.work.speed + kAcceleration);
    } else {
        k.work.speed = top;
    }
    const float dx = f.target_x - k.object.x;
    const float dz = f.target_z - k.object.z;
    const float away = dx * dx + dz * dz;
    const float reach = f.run_out * f.run_out;
    if (f.shaken == 1 && away >= 2.0f * reach) {
        k.work.speed = kLostSpeed;
        k.enter(kRunnerDive);
        return true;
    }
    if (away <= reach) {
        if (f.target == 0) {
            k.enter(kRunnerDive);
            return true;
        }
        begin_turn(k, f);
    }
    return false;
}

void turn(const EnemyKind& k, const Fields& f) {
    if (k.work.speed > kTurnSpeed) {
        k.work.speed = k.equation(site::kRunnerTurnSlowingSite, k.work.speed - 1.0f);
    }
    f.ticks = static_cast<std::int16_t>(f.ticks + 1);
    if (f.ticks <= 10) {
        k.object.rotation_y = k.equation(site::kRunnerTurnYawSite, k.wrap(k.object.rotation_y, f.yaw_step));
    }
    const auto roll = static_cast<float>(f.roll_step.get());
    if (f.ticks >= 6 && f.ticks <= 15) {
        k.object.rotation_z = k.equation(site::kRunnerBankSite, k.wrap(k.object.rotation_z, roll));
    }
    if (f.ticks >= 21 && f.ticks <= kTurnTicks) {
        k.object.rotation_z = k.equation(site::kRunnerLevelSite, k.wrap(k.object.rotation_z, -roll));
    }
    if (k.frame_reached(kTurnFrame, frame_site(7, site::kRunnerTurnFrameSite))) {
        pause_animation(k, 1);
        show_script(k, 2, kSlot2Script);
    }
    if (f.ticks > kTurnTicks) {
        k.call().arg(k.object.address()).arg(kSoundSlot).call_at(game::section00::fn::velm_object_stop_sound);
        pause_animation(k, 0);
        f.phase = 0;
        f.ticks = 0;
        k.work.heading = k.object.rotation_y.get();
        k.object.x = f.target_x.get();
        k.object.z = f.target_z.get();
        aim_at_target(k, f);
        show_script(k, 3, kSlot3Script);
        show_script(k, 4, kSlot4Script);
    }
}

// At most two of kind 362 fall from high above where it sank.
void drop_fallers(const EnemyKind& k) {
    using game::section03::fn::velm_object_find_by_kind;
    std::int32_t found = 0;
    const std::uint32_t first =
        k.call().arg(0u).arg(static_cast<std::uint32_t>(kDropKind)).call_at(velm_object_find_by_kind).v0();
    if (first != 0) {
        found = 1;
        if (k.call()
                .arg(first + kRecordBytes)
                .arg(static_cast<std::uint32_t>(kDropKind))
                .call_at(velm_object_find_by_kind)
                .v0() != 0) {
            found = 2;
        }
    }
    if (found >= kMostDropped) {
        return;
    }
    const std::uint32_t made =
        k.create_group(kKind362List, {k.object.x, k.object.y + kDropAbove, k.object.z}, k.object.rotation_y);
    if (made != 0) {
        k.turn_axes(made);
    }
}

void slow_down(const EnemyKind& k, const Fields& f) {
    if (k.work.speed > kTurnSpeed) {
        k.work.speed = k.equation(site::kRunnerDiveSlowingSite, k.work.speed - 1.0f);
    }
    f.ticks = static_cast<std::int16_t>(f.ticks + 1);
    if (f.ticks >= kSlowTicks) {
        f.ticks = 0;
        k.start_held_animation(1);
        k.work.speed = 0.0f;
        k.work.vertical_speed = kSink;
        k.work.pitch = kDown;
        show_script(k, 2, kSlot2Script);
        f.phase = 1;
    }
}

void sink(const EnemyKind& k, const Fields& f) {
    const EnemyKind::FloorProbe floor = k.probe_floor(0.0f);
    if (floor.result != 1) {
        return;
    }
    k.object.y = floor.second;
    k.work.vertical_speed = 0.0f;
    f.phase = 2;
    if (f.target != 0) {
        drop_fallers(k);
    }
}

void wait(const EnemyKind& k, const Fields& f) {
    place_on_ground(k);
    f.ticks = static_cast<std::int16_t>(f.ticks + 1);
    if (f.ticks < kWaitTicks) {
        return;
    }
    k.start_held_animation(0);
    k.work.vertical_speed = kRise;
    k.work.pitch = kUp;
    f.phase = 3;
    if (f.shaken == 1) {
        f.shaken = 0;
        if (k.work.child[0] != -1) {
            k.call().arg(k.object.address()).arg(0u).call_at(game::section03::fn::velm_object_detach_child);
        }
    }
}

void rise_again(const EnemyKind& k, const Fields& f) {
    if (k.work.vertical_speed > 0.0f) {
        k.work.vertical_speed =
            k.equation(site::kRunnerRiseAgainSite,
                       static_cast<float>(k.work.vertical_speed - k.constant(kKind359RiseAgainSlowing)));
    }
    if (k.animation_ended()) {
        k.work.vertical_speed = 0.0f;
        k.enter(kRunnerPath);
        if (f.target == 0) {
            f.target = 1;
        }
    }
}

void report_pathless_spawn(std::int16_t type) {
    char text[120];
    std::snprintf(text, sizeof text, "Kind 359's spawn point names path type %d, which has no path: nothing spawned",
                  static_cast<int>(type));
    std::fprintf(stderr, "%s\n", text);
    osemu::append_fatal_log(text);
}

}  // namespace path_runner

namespace game::section07 {

float turn_run_out(std::int16_t top) {
    // The speeds of the turn's ticks: one less each tick from the top speed, but never below 10.
    float run_out = 0.0f;
    for (std::int32_t speed = path_runner::kSlowest + 1; speed < top; ++speed) {
        run_out += static_cast<float>(speed);
    }
    return run_out + static_cast<float>(path_runner::kSlowest * (41 - top));
}

}  // namespace game::section07

void velm_s7_level1_8021D6D0(std::uint8_t* rdram, guest_context* ctx) {
    using namespace path_runner;
    const GuestMemory mem{rdram};
    const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
    const std::int16_t type = spawn.parameter[1];
    // A runner without a path would read its waypoints from nowhere once it rises: a spawn list
    // (cartridge data a mod may patch) that names no path creates nothing and says so.
    if (static_cast<std::uint16_t>(type) >= std::size(kPathTables)) {
        report_pathless_spawn(type);
        return;
    }
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kKind359List, false);
    if (created == 0) {
        return;
    }
    const velm_object_record record{mem, created};
    const velm_object_work work{mem, record.work};
    work.counter[8] = type;
    work.counter[6] = spawn.parameter[2] != 0 ? spawn.parameter[2].get() : kDefaultTop;
    const auto show = [&](std::uint32_t slot, std::uint32_t script) {
        GuestCall{rdram, ctx}.arg(created).arg(slot).arg(script).call_at(
            game::section00::fn::velm_object_part_start_sprite_anim);
    };
    show(2, kSlot2Script);
    show(3, kSlot3Script);
    show(4, kSlot4Script);
    show(5, kKind359Slot5Scripts + 12u * static_cast<std::uint32_t>(type));
    const auto unsigned_type = static_cast<std::uint16_t>(type);
    if (jump_table_has_case(mem, kPathJumps, unsigned_type)) {
        work.counter[8] = kPathTables[unsigned_type].last;
        work.value[0] = kPathTables[unsigned_type].address;
    }
    work.value_float[12] = turn_run_out(work.counter[6]);
    work.counter[5] = 0;
    work.counter[4] = 0;
}

void velm_s7_kind359_contact(std::uint8_t* rdram, guest_context* ctx) {
    using namespace path_runner;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.contact_code() != kContactHit || f.shaken != 0) {
        return;
    }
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
    f.shaken = 1;
    if (k.object.state == kRunnerRise) {
        k.work.speed = 0.0f;
        k.enter(kRunnerDive);
    }
}

void velm_s7_kind359_rise(std::uint8_t* rdram, guest_context* ctx) {
    using namespace path_runner;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.vertical_speed = 0.0f;
        k.work.pitch = kUp;
        f.target = 1;
        f.phase = 0;
        k.work.heading = k.object.rotation_y.get();
        place_on_ground(k);
    }
    if (f.phase == 0) {
        if (k.player_within_flat(kWakeRadius)) {
            k.start_held_animation(0);
            f.phase = 1;
            k.work.vertical_speed = kRise;
        }
    } else if (f.phase == 1) {
        if (k.work.vertical_speed > 0.0f) {
            k.work.vertical_speed = k.equation(
                site::kRunnerRiseSite, static_cast<float>(k.work.vertical_speed - k.constant(kKind359RiseSlowing)));
        }
        if (k.animation_ended()) {
            k.work.vertical_speed = 0.0f;
            k.enter(kRunnerPath);
        }
    }
}

void velm_s7_kind359_follow_path(std::uint8_t* rdram, guest_context* ctx) {
    using namespace path_runner;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        aim_at_target(k, f);
        f.roll_step = 0;
        f.ticks = 0;
        f.phase = 0;
    }
    if (f.phase == 0 && run(k, f)) {
        return;
    }
    if (f.phase == 1) {
        turn(k, f);
    }
}

void velm_s7_kind359_dive(std::uint8_t* rdram, guest_context* ctx) {
    using namespace path_runner;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.vertical_speed = 0.0f;
        f.ticks = 0;
        f.phase = 0;
        if (f.target != 0) {
            if (k.work.speed != 0.0f) {
                f.ticks = kLostSlowTicks;
            } else {
                // Hit before it ran: straight to a longer wait.
                f.phase = 2;
                f.ticks = kHitWaitFrom;
            }
        } else {
            show_script(k, 2, kSlot2TurnScript);
            if (k.player_within_flat(kWakeRadius)) {
                play_in_slot(k, kSoundSlot, kDiveSound);
            }
        }
    }
    switch (f.phase) {
        case 0:
            slow_down(k, f);
            break;
        case 1:
            sink(k, f);
            break;
        case 2:
            wait(k, f);
            break;
        case 3:
            rise_again(k, f);
            break;
        default:
            break;
    }
}

void velm_s7_kind359_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    using namespace path_runner;
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s7_kind359_behaviour, kRomAddress, velm_s7_kind359_behaviour)) {
        return;
    }
    switch (k.object.state) {
        case kRunnerRise:
            k.call().call(velm_s7_kind359_rise);
            break;
        case kRunnerPath:
            k.call().call(velm_s7_kind359_follow_path);
            break;
        case kRunnerDive:
            k.call().call(velm_s7_kind359_dive);
            break;
        default:
            break;
    }
    // A hit shakes it 15 up and down for 30 ticks.
    const Fields f{k};
    if (f.shaken == 1) {
        if (f.shakes < kShakeTicks) {
            k.object.y = k.object.y + ((f.shakes & 1) != 0 ? kShake : -kShake);
            f.shakes = static_cast<std::int16_t>(f.shakes + 1);
        }
    } else {
        f.shakes = 0;
    }
    set_velocities(k);
}
