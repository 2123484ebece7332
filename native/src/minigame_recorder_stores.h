#pragma once
// The store instructions of the recording: what a store of a float or an integer leaves in the
// shadows and in the expression store.

#include "native/game_ram.h"
#include "native/minigame_recorder.h"
#include "native/minigame_section_home.h"

#include <cstdint>

namespace velm::native_time {

// The stack of the recorded routine and what it called: between the lowest stack pointer seen and
// the one the routine was entered with.
inline bool minigame_stack_address(const MinigameRecorder& recorder, std::uint32_t ea, std::uint32_t bytes) {
    return recorder.lowest_sp >= native_game_ram::kStart && ea >= recorder.lowest_sp &&
           static_cast<std::uint64_t>(ea) + bytes <= recorder.initial_sp;
}

inline MinigameExpressionStore& minigame_recorder_store(MinigameRecorder& recorder) { return *recorder.store; }

void native_minigame_float_store(MinigameRecorder& recorder, std::uint8_t* rdram, guest_context* ctx,
                                 const MinigameStoreSite& site, bool dbl, unsigned rt, std::uint32_t ea);
void native_minigame_integer_store(MinigameRecorder& recorder, std::uint8_t* rdram, guest_context* ctx,
                                   const MinigameStoreSite& site, std::uint32_t bytes, unsigned rt, std::uint32_t ea);

}  // namespace velm::native_time
