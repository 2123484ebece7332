// Kinds 370 and 371, the burst emitter and the hopper.
#include "game/section41/burst_emitter.h"

#include "game/section00/sprite_anims.h"
#include "game/section03/object_creation.h"
#include "game/section41/addresses.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "runtime/fatal.h"
#include "runtime/guest_arith.h"

#include <cmath>
#include <cstdio>

using namespace game::section41;
using namespace game::stage_overlays;

namespace burst_emitter {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::int16_t kBurstPause = 60;
constexpr std::int16_t kSpacing = 4;
constexpr std::int16_t kHoppers = 9;
constexpr std::uint32_t kHopperSound = 0xEC;
constexpr std::int16_t kEarliestGroundFrame = 14;
constexpr std::int32_t kSpeedDividend = 800;
constexpr std::int32_t kSlowest = 10;
constexpr std::int32_t kTurnDraws = 5;
constexpr float kTurnStep = 10.0f;
constexpr std::int32_t kSizeDraws = 5;
constexpr float kSizeStep = 10.0f;
constexpr float kJumpSpeed = 56.0f;
constexpr float kJumpGravity = 4.0f;
constexpr float kNearGround = 50.0f;
constexpr std::uint32_t kWallMode = 3;
constexpr float kWallRadius = 50.0f;
constexpr float kLandingRise = 60.0f;

struct Emitter {
    explicit Emitter(const EnemyKind& k)
        : pause(k.work.counter[0]), spacing(k.work.counter[1]), next(k.work.counter[2]) {}
    GuestField<std::int16_t> pause;
    GuestField<std::int16_t> spacing;
    GuestField<std::int16_t> next;
};

struct Hopper {
    explicit Hopper(const EnemyKind& k)
        : age(k.work.counter[0]),
          speed_range(k.work.counter[1]),
          earliest_ground_frame(k.work.counter[2]),
          turn(k.work.value_float[4]),
          size(k.work.value_float[5]) {}
    GuestField<std::int16_t> age;
    GuestField<std::int16_t> speed_range;
    GuestField<std::int16_t> earliest_ground_frame;
    GuestField<float> turn;
    GuestField<float> size;
};

// The console's break at `pc` in the hopper's set-up: reported on standard error and in the log.
[[noreturn]] void hopper_break(std::uint32_t pc, const char* why) {
    char reason[128];
    std::snprintf(reason, sizeof reason, "Encountered break at original vram 0x%08X in velm_s41_kind371_state1: %s", pc,
                  why);
    native_fatal_error(reason);
}

// The hopper made as child `i` at the emitter's own place; the sound plays whether or not it was.
void throw_hopper(const EnemyKind& k, std::uint32_t i) {
    const FramePoint here =
        k.point_in_frame(k.object.rotation_y, {k.object.x, k.object.y, k.object.z}, {0.0f, 0.0f, 0.0f});
    const std::uint32_t hopper = k.call()
                                     .arg(k.object.address())
                                     .arg(i)
                                     .arg(kHopperList)
                                     .arg_float_bits(here.x)
                                     .arg_float_bits(here.y)
                                     .arg_float_bits(here.z)
                                     .arg_float_bits(0.0f)
                                     .call_at(fn3::velm_object_create_child)
                                     .v0();
    if (hopper != 0) {
        k.turn_axes(hopper);
    }
    play_slot0_sound(k, kHopperSound, 1);
}

// The hopper's heading, speed, turn and size on its first frame.
void set_up_hopper(const EnemyKind& k, const Hopper& h) {
    const std::int16_t emitter = k.work.parent;
    h.earliest_ground_frame = kEarliestGroundFrame;
    h.age = 0;
    if (emitter >= 0 && emitter < game::section03::kPoolSlots) {
        k.work.heading = velm_object_record{k.mem(), game::section03::object_record_address(emitter)}.rotation_y;
    }
    h.speed_range = static_cast<std::int16_t>(hopper_speed_range(h.earliest_ground_frame));
    k.work.speed = static_cast<float>(k.random_below(h.speed_range) + kSlowest);
    h.turn = static_cast<float>(k.random_below(kTurnDraws)) * kTurnStep;
    k.work.heading = k.wrap(k.work.heading, k.random_below(2) == 0 ? -h.turn : h.turn);
    h.size = static_cast<float>(k.random_below(kSizeDraws)) / kSizeStep;
    h.size = k.random_below(2) == 0 ? 1.0f - h.size : h.size + 1.0f;
    k.object.scale_z = h.size;
    k.object.scale_y = h.size;
    k.object.scale_x = h.size;
    k.call().arg(k.object.address()).arg(2u).arg(kHopperScript).call_at(fn0::velm_object_part_start_sprite_anim);
}

}  // namespace burst_emitter

namespace game::section41 {

std::int32_t hopper_speed_range(std::int32_t earliest_ground_frame) {
    const std::int32_t divisor = guest_add(earliest_ground_frame, earliest_ground_frame);
    if (divisor == 0) {
        burst_emitter::hopper_break(kHopperDivideByZeroBreak, "integer division by zero");
    }
    return guest_quotient(burst_emitter::kSpeedDividend, divisor) - burst_emitter::kSlowest;
}

}  // namespace game::section41

// The burst cycle, whatever the state: hopper i made when the spacing has run, let go the next frame.
void velm_s41_kind370_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    using namespace burst_emitter;
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s41_kind370_behaviour, kRomAddress, velm_s41_kind370_behaviour)) {
        return;
    }
    const Emitter e{k};
    if (k.first_run()) {
        e.pause = kBurstPause;
        k.stop();
        e.spacing = kSpacing;
        e.next = 0;
    }
    if (e.pause < kBurstPause) {
        e.pause = static_cast<std::int16_t>(e.pause + 1);
    }
    if (e.spacing < kSpacing) {
        e.spacing = static_cast<std::int16_t>(e.spacing + 1);
    }
    if (e.pause != kBurstPause) {
        return;
    }
    const std::int16_t i = e.next;
    if (i < 0 || i >= game::section03::velm_object_work::kLinks) {
        return;
    }
    const auto slot = static_cast<std::uint32_t>(i);
    if (k.work.child[slot] == game::section03::kNoSlot) {
        if (e.spacing == kSpacing) {
            throw_hopper(k, slot);
        }
    } else {
        k.call().arg(k.object.address()).arg(slot).call_at(fn3::velm_object_detach_child);
        e.spacing = 0;
        e.next = static_cast<std::int16_t>(i + 1);
    }
    if (e.next == kHoppers) {
        e.pause = 0;
        e.next = 0;
    }
}

void velm_s41_kind371_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace burst_emitter;
    const EnemyKind k{rdram, ctx};
    const Hopper h{k};
    if (k.first_run()) {
        set_up_hopper(k, h);
    }
    if (h.age == 0) {
        set_vertical_motion(k, kJumpSpeed, kJumpGravity);
    }
    h.age = static_cast<std::int16_t>(h.age + 1);
    const float ground = k.probe_floor(0.0f).first;
    if (std::fabs(k.object.y - ground) <= kNearGround && h.age >= h.earliest_ground_frame) {
        k.enter(kHopperGone);
        return;
    }
    const float vertical = k.work.velocity_y;
    k.work.velocity_y = 0.0f;
    k.set_velocity_from_heading();
    k.work.velocity_y = vertical;
    if (k.move_blocked(kWallMode, kWallRadius, {0.0f, 0.0f, 0.0f})) {
        k.enter(kHopperGone);
    } else if (fall_and_land(k, 0.0f, kLandingRise) == 1) {
        k.enter(kHopperGone);
    } else {
        k.object.rotation_y = k.work.heading;
    }
}

void velm_s41_kind371_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s41_kind371_behaviour, kRomAddress, velm_s41_kind371_behaviour)) {
        return;
    }
    run_state_routine(k,
                      {{kStateFirst, velm_s41_kind371_state1}, {kHopperGone, velm_current_object_clear_and_destroy}});
}
