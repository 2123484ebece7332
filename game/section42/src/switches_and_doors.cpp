// Object kinds 529 to 533, the mechanism, the doors and the switches.
#include "game/section42/switches_and_doors.h"

#include "game/section42/addresses.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "game/stage_overlays/stage_object.h"

using namespace game::section42;
using namespace game::stage_overlays;

namespace switches_and_doors {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr float kMechanismHeight = 125.0f;
constexpr std::uint32_t kOpenSound = 224;
constexpr float kDoorOpenRadius = 800.0f;
constexpr float kDoorCloseRadius = 1000.0f;
constexpr float kDoorOpenFrame = 72.0f;
constexpr float kDoorClosingRate = -3.0f;
constexpr std::uint32_t kDoorSound = 252;
constexpr std::uint32_t kDoorSoundParameter = 1;
constexpr float kKind532Tilt = 345.0f;
constexpr std::int16_t kKind532 = 532;

constexpr JumpTable kMechanismStates{
    "velm_s42_remaining_8022F15C", fn::velm_s42_remaining_8022F15C, kKind529StateTable, 5, kRamAddress, kCodeEnd};

struct Door {
    explicit Door(const EnemyKind& k) : flag(k.work.counter[7]), open(k.work.counter[8]) {}
    GuestField<std::int16_t> flag;
    GuestField<std::int16_t> open;
};

void set_paused(const EnemyKind& k, bool paused) {
    k.call().arg(k.object.address()).arg(0u).arg(paused ? 1u : 0u).call_at(fn0::velm_object_part_set_anim_paused);
}

void set_animation_time(const EnemyKind& k, float time) {
    k.call().arg(k.object.address()).arg(0u).arg_float_bits(time).call_at(fn0::velm_object_part_set_anim_time);
}

void set_anim_rate(const EnemyKind& k, float rate) {
    k.call().arg(k.object.address()).arg_float_bits(rate).call_at(fn3::velm_object_set_anim_rate);
}

void set_open_mark(const EnemyKind& k, std::uint32_t record, bool open) {
    k.call().arg(record).arg(open ? 1u : 0u).call_at(fn3::velm_object_work_set_hword_22);
}

// Part 0's animation 0 held at `time`, paused or held at its end.
void hold_at(const EnemyKind& k, float time, bool paused) {
    k.start_animation(k.object.address(), 0);
    set_animation_time(k, time);
    if (paused) {
        set_paused(k, true);
    } else {
        k.hold_animation();
    }
}

// A door made with the player already near starts open, whatever its flag.
void spawn_door(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list, std::uint32_t flag) {
    const std::uint32_t made = spawn_group_at_spawn_point(rdram, ctx, list, false);
    if (made == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    const velm_object_work w{k.mem(), velm_object_record{k.mem(), made}.work};
    const bool near =
        k.call().arg(made).arg_float_bits(kDoorOpenRadius).call_at(fn3::velm_object_player_within_radius).v0() != 0;
    if (near) {
        k.set_part_hidden(made, 0, true);
        set_open_mark(k, made, true);
        w.counter[8] = 1;
    } else {
        w.counter[8] = 0;
    }
    w.counter[7] = static_cast<std::int16_t>(flag);
}

void spawn_switch(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list, std::uint32_t flag, bool tilted) {
    const std::uint32_t made = spawn_group_at_spawn_point(rdram, ctx, list, false);
    if (made == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    k.start_sprite_anim(made, 2, k.flag_set(flag) ? kSwitchOnScript : kSwitchOffScript);
    if (tilted) {
        velm_object_record{k.mem(), made}.rotation_x = kKind532Tilt;
    }
}

}  // namespace switches_and_doors

// A mechanism made after its flags were set skips the opening animations.
void velm_s42_kind529_state1(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.work.first_call == 0) {
        if (k.flag_set(kSecondStageFlag)) {
            k.object.state = kMechanismOpen;
            return;
        }
        if (k.flag_set(kFirstStageFlag)) {
            k.object.state = kFirstStageHeld;
            return;
        }
        k.work.first_call = 1;
    }
    if (k.flag_set(kFirstStageFlag)) {
        k.enter(kFirstStageOpening);
    }
}

void velm_s42_kind529_state2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace switches_and_doors;
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.start_animation(k.object.address(), 0);
    }
    if (k.frame_reached(kFirstStageFrame, frame_site(kSectionNumber, kFirstStageFrameTest))) {
        k.enter(kFirstStageHeld);
        k.play_sound(kOpenSound);
    }
}

void velm_s42_kind529_state3(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        switches_and_doors::hold_at(k, kFirstStageFrame, true);
    }
    if (k.flag_set(kSecondStageFlag)) {
        k.enter(kSecondStageOpening);
    }
}

void velm_s42_kind529_state4(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        switches_and_doors::hold_at(k, kFirstStageFrame, false);
    }
    if (k.animation_ended()) {
        k.enter(kMechanismOpen);
        k.play_sound(switches_and_doors::kOpenSound);
    }
}

void velm_s42_kind529_state5(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        switches_and_doors::hold_at(k, kLastFrame, true);
    }
}

// States 1 to 5 through the overlay's jump table; in every state the mechanism sits 125 above the
// ground.
void velm_s42_remaining_8022F15C(std::uint8_t* rdram, guest_context* ctx) {
    using namespace switches_and_doors;
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s42_remaining_8022F15C, kRomAddress, velm_s42_remaining_8022F15C)) {
        return;
    }
    const std::int32_t state = k.object.state;
    if (jump_table_has_case(k.mem(), kMechanismStates,
                            static_cast<std::int32_t>(static_cast<std::uint32_t>(state) - 1u))) {
        run_state_routine(k, {{kMechanismClosed, velm_s42_kind529_state1},
                              {kFirstStageOpening, velm_s42_kind529_state2},
                              {kFirstStageHeld, velm_s42_kind529_state3},
                              {kSecondStageOpening, velm_s42_kind529_state4},
                              {kMechanismOpen, velm_s42_kind529_state5}});
    }
    k.object.y = k.ground_height() + kMechanismHeight;
}

void velm_s42_kind530_spawn(std::uint8_t* rdram, guest_context* ctx) {
    switches_and_doors::spawn_door(rdram, ctx, kKind530List, kKind532Flag);
}

void velm_s42_kind531_spawn(std::uint8_t* rdram, guest_context* ctx) {
    switches_and_doors::spawn_door(rdram, ctx, kKind531List, kKind533Flag);
}

// Once its flag is set, a closed door opens within 800 and an open one closes beyond 1000; its
// sound plays in the frame either starts. A flag number outside the game state's flags (patched
// memory) keeps the door as it is.
void velm_s42_kind530_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace switches_and_doors;
    const StageObject k{rdram, ctx};
    const Door d{k};
    const std::int16_t flag = d.flag;
    if (!StageObject::is_event_flag(flag) || !k.flag_set(static_cast<std::uint32_t>(flag))) {
        return;
    }
    if (d.open == 0 && k.player_within(kDoorOpenRadius)) {
        k.start_animation(k.object.address(), 0);
        set_anim_rate(k, 0.0f);
        set_paused(k, false);
        set_open_mark(k, k.object.address(), true);
        k.object.state = kDoorOpening;
    } else if (d.open != 0 && !k.player_within(kDoorCloseRadius)) {
        k.set_part_hidden(false);
        k.start_animation(k.object.address(), 0);
        set_anim_rate(k, kDoorClosingRate);
        set_paused(k, false);
        set_animation_time(k, kDoorOpenFrame);
        set_open_mark(k, k.object.address(), false);
        k.object.state = kDoorClosing;
    }
    if (k.object.state != kDoorIdle) {
        play_slot0_sound(k, kDoorSound, kDoorSoundParameter);
    }
}

void velm_s42_kind530_state2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace switches_and_doors;
    const StageObject k{rdram, ctx};
    if (k.animation_time() >= kDoorOpenFrame) {
        k.set_part_hidden(true);
        set_paused(k, true);
        Door{k}.open = 1;
        k.object.state = kDoorIdle;
    }
}

void velm_s42_kind530_state3(std::uint8_t* rdram, guest_context* ctx) {
    using namespace switches_and_doors;
    const StageObject k{rdram, ctx};
    if (k.frame_reached(0.0f, frame_site(kSectionNumber, kDoorClosedFrameTest))) {
        set_paused(k, true);
        Door{k}.open = 0;
        k.object.state = kDoorIdle;
    }
}

// The door routines do not use the state-entered byte.
void velm_s42_kind530_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s42_kind530_behaviour, kRomAddress, velm_s42_kind530_behaviour)) {
        return;
    }
    run_state_routine(k, {{kDoorIdle, velm_s42_kind530_state1},
                          {kDoorOpening, velm_s42_kind530_state2},
                          {kDoorClosing, velm_s42_kind530_state3}});
}

void velm_s42_kind532_spawn(std::uint8_t* rdram, guest_context* ctx) {
    switches_and_doors::spawn_switch(rdram, ctx, kKind532List, kKind532Flag, true);
}

void velm_s42_kind533_spawn(std::uint8_t* rdram, guest_context* ctx) {
    switches_and_doors::spawn_switch(rdram, ctx, kKind533List, kKind533Flag, false);
}

// Only a hit that leaves hit points turns a switch on, once and for good.
void velm_s42_kind532_contact(std::uint8_t* rdram, guest_context* ctx) {
    using namespace switches_and_doors;
    const StageObject k{rdram, ctx};
    if (k.contact_code() != kContactHit) {
        return;
    }
    const std::uint32_t flag = k.work.kind == kKind532 ? kKind532Flag : kKind533Flag;
    if (!k.flag_set(flag)) {
        k.set_flag(flag);
        k.play_sound(kOpenSound);
        k.start_sprite_anim(2, kSwitchOnScript);
    }
}

void velm_s42_kind532_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    k.object_layer_ran(fn::velm_s42_kind532_behaviour, kRomAddress, velm_s42_kind532_behaviour);
}
