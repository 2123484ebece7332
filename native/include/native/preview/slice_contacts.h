#pragma once
// The tick's contacts as the slices see them. The game finds its contacts before anything moves in
// its tick, from the positions its last tick left; the slices of the tick to come start from those
// same positions, so the first slice of each tick finds them the same way before its object update,
// and what an object does on a touch (a turn away, a stop, a push) moves its frames as it moves the
// game's next tick. The words the finding writes are the game's own again before its tick runs, so
// that its contact pass, and everything before it, meets them as it would without the slices.

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_preview {

// In the first slice of a tick, before its object update: the contacts the game's next tick finds.
void native_preview_find_tick_contacts(std::uint8_t* rdram, guest_context* regs);
// The contact words as the game's last tick left them, before its next one runs (and at a flush
// with guest RAM); without guest RAM they are only forgotten.
void native_preview_restore_game_contacts(std::uint8_t* rdram);
// The slices have run the player to the tick's end, but the game's tick meets him where it starts
// until its own player update, which the slices stand in for: the contact pass and the object update
// read his position. Held there from before the tick's contact pass (after the contact words are
// given back, from the position the tick's first slice met) until the player update's entry, where
// the slices' position comes back unless the tick moved him meanwhile.
void native_preview_hold_player_at_tick_start(std::uint8_t* rdram);
void native_preview_release_player(std::uint8_t* rdram);
// The enemies too: the slices have run them to the tick's end, but the game's tick meets each where
// it starts until its own turn in the object update, which the slices stand in for. Held from
// beside the player, from the places the tick's first slice met, each released at its turn (its
// gate in the game's pass), the rest at the player update's entry; a place the tick moved
// meanwhile stays. Without guest RAM the holds are only forgotten.
void native_preview_hold_enemies_at_tick_start(std::uint8_t* rdram);
void native_preview_release_enemy(std::uint8_t* rdram, std::uint32_t object);
void native_preview_release_enemies(std::uint8_t* rdram);

}  // namespace velm::native_preview
