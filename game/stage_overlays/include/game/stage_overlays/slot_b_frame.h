#pragma once
// What the slot-B stage overlays share beside what every stage overlay shares (enemy_frame.h):
// the one slot they are loaded into, one of them at a time, and the contact routines that
// several of them list at their own addresses. Each slot-B overlay's tables name these routines
// with ALIAS lines, so one host function answers behind every one of its addresses.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/section03/object_kinds.h"
#include "game/section03/object_update.h"
#include "game/section03/spawner.h"
#include "game/stage_overlays/enemy_frame.h"

#include <cstdint>
#include <initializer_list>

// Code 0 and the player's body touching it: the defeat state. A hit with hit points left
// changes nothing.
void velm_enemy_contact_down_code3(std::uint8_t* rdram, guest_context* ctx);
// Code 0 alone: the defeat state.
void velm_enemy_contact_down(std::uint8_t* rdram, guest_context* ctx);
// Code 0 alone: back to state 2 (the kinds whose state 2 is their way of going down).
void velm_enemy_contact_down_to_state2(std::uint8_t* rdram, guest_context* ctx);

// The names the slot-B overlays' tables give routines every stage overlay has: the 30-tick hit
// flash and defeat (twice: the game keeps two identical copies), and the same with the body touch
// defeating too.
inline constexpr guest_func velm_enemy_contact_hurt_or_down = velm_enemy_contact_standard;
inline constexpr guest_func velm_enemy_contact_hurt_or_down_b = velm_enemy_contact_standard;
inline constexpr guest_func velm_enemy_contact_hurt_or_down_code3 = velm_enemy_contact_dies_on_touch;

namespace game::stage_overlays {

// Where every slot-B overlay is linked and loaded; its code starts there.
constexpr std::uint32_t kSlotBAddress = game::section03::kOverlaySlotB;

// The state a slot-B kind goes back to when its contact routine ends it into state 2.
constexpr std::int32_t kStateSecond = 2;

// The routine of the current object's state among `states`; a state with none does nothing.
struct StateRoutine {
    std::int32_t state;
    guest_func routine;
};
void run_state_routine(const EnemyKind& k, std::initializer_list<StateRoutine> states);

// The movement steps the walking kinds of the slot-B overlays build their ticks from.
// A contact turns the heading away from the contact; true when it did.
bool contact_turn(const EnemyKind& k);
// The move guard `radius` ahead; when the way is blocked (the guard has then stopped the object)
// the heading turns off the obstacle. True when blocked.
bool wall_bounce(const EnemyKind& k, float radius);
// The height of the ground under the next position: the second height where the probe says it
// counts, else the first.
void ground_follow(const EnemyKind& k);
// The walk velocity of a kind that stays on the ground: no vertical speed, the heading's velocity.
void walk_on_ground(const EnemyKind& k);
// A walker's tick on the ground, facing its heading: a contact turns it away, it walks along its
// heading, an obstacle `wall_radius` ahead turns it off, and it keeps to the ground.
void walk_facing_heading(const EnemyKind& k, float wall_radius);
// A value handed to the native layer right before its store, in the float register `fpr` where the
// game's code holds it at that store.
float equation_in(const EnemyKind& k, std::uint32_t site, std::uint32_t fpr, float value);
// -1, 0 or +1: the way from `from` toward `to`, 0 within `tolerance`.
std::int32_t turn_direction(const EnemyKind& k, float from, float to, float tolerance);
// A vertical speed and the gravity of the library's fall step.
void set_vertical_motion(const EnemyKind& k, float speed, float gravity);
// One step of the library's fall: 0 free, 1 landed (falling more than `fall` below would hit the
// ground), 2 stopped rising.
std::uint32_t fall_and_land(const EnemyKind& k, float fall, float rise);
// Sound `effect` in the object's sound slot 0 with `parameter`.
void play_slot0_sound(const EnemyKind& k, std::uint32_t effect, std::uint32_t parameter);

}  // namespace game::stage_overlays
