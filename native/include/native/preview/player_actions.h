#pragma once
// The player's work that the game does at animation frames and contacts, which the slice step
// fires itself at the exact slice: the rewind of the player and the second actor to where they
// stood before an action, the replay of a B-press contact, and the action frames.

#include "native/function_ref.h"
#include "native/preview/preview_state.h"

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_preview {

struct ActorPairRewind {
    std::uint8_t* rdram = nullptr;
    ActorPairSnapshot snapshot;  // the actors as they stood just before the rewind
};

ActorPairRewind native_preview_rewind_actor_pair(std::uint8_t* rdram);
void native_preview_replay_player_contact(std::uint8_t* rdram, const guest_context* regs);
// Step g of the slice: false when a check between the routines failed and the slice must end.
bool native_preview_player_action_frames(std::uint8_t* rdram, guest_context* regs, const SimulationSlice& slice,
                                         native_time::FunctionRef<bool()> check);

}  // namespace velm::native_preview
