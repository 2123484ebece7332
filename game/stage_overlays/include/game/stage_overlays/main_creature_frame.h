#pragma once
// The frame the main-creature overlays of slot A share (sections 33, 35, 36, 37 and 39): the
// creature's spawn (once per cleared event flag, with its health gauge), its behaviour routine
// (the entry hook, the gauge, the section's steps around a ten-state dispatch) and the answers its
// message routine gives a beaten child. Each section describes itself in a MainCreatureFrame and
// runs its routines on it.

#include "game/stage_overlays/enemy_frame.h"
#include "runtime/guest_context.h"

#include <array>
#include <cstdint>

namespace game::stage_overlays {

// The states a main creature's dispatch knows: 1 to 10, 10 the ending in every section.
constexpr std::int32_t kMainCreatureStates = 10;

// A main creature's behaviour routine as its section lays it out.
struct MainCreatureFrame {
    // The routine's own guest address, its host function and its section's ROM address: the three
    // names the entry hook is offered.
    std::uint32_t behaviour;
    guest_func translated;
    std::uint32_t section_rom;
    // The state dispatch's jump table (cartridge data), checked before each jump.
    JumpTable states;
    // The routine of each state 1..10; null where the table's entry jumps past the dispatch.
    std::array<guest_func, kMainCreatureStates> state_routines;
    // The section's steps before and after the dispatch (null: none); `after` is told the state the
    // dispatch ran.
    void (*before_dispatch)(const EnemyKind& k);
    void (*after_dispatch)(const EnemyKind& k, std::int32_t state);
};

// One frame of the main creature: nothing at all when the native enemy layer took the frame,
// else the gauge set to the hit points, the section's step, the state's routine, the last step.
void main_creature_frame(const MainCreatureFrame& frame, std::uint8_t* rdram, guest_context* ctx);

// The spawn routine's first test: true when the encounter's event flag is set, so it never starts
// again.
bool main_creature_encounter_over(std::uint8_t* rdram, guest_context* ctx, std::uint32_t event_flag);

// The health gauge opened on the creature at `creature`: its hit points the maximum, in the
// creatures' red. Opening it while it shows changes nothing.
void open_main_creature_gauge(std::uint8_t* rdram, guest_context* ctx, std::uint32_t creature);

// The contact part word: the number of the child struck in the told object's child list, -1 when
// the object itself was.
std::int32_t contact_part(GuestMemory mem);

// The record of child `n` of the object whose work block is `work`; 0 when `n` is no entry of the
// list (a contact part word a mod may patch) or the entry names no pool slot.
std::uint32_t main_creature_child(const velm_object_work& work, std::int32_t n);

// A child beaten through its parent's message routine: its hit flash cleared (its latch too unless
// `keep_latch`), its state word 10, and detached from the creature. The child's record, 0 when the
// entry is empty.
std::uint32_t defeat_main_creature_child(const EnemyKind& k, std::int32_t n, bool keep_latch = false);

}  // namespace game::stage_overlays
