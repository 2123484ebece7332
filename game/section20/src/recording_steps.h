#pragma once
// What the routines a minigame update calls tell the native minigame recorder. The instrumented
// ones are written on the recording layer (game/minigame_recording.h) under section 20's ROM
// address; the selection screens, which report only their calls, name the callee and whether the
// recorder keeps the expression the callee left in f0 (as a rule after the framework's own
// routines) or drops it (after the kernel's).

#include "game/minigame_recording.h"
#include "game/section00/sound_interface.h"
#include "game/section20/addresses.h"
#include "game/section20/hook_sites.h"
#include "runtime/guest_context.h"
#include "runtime/native_hooks/minigames.h"

#include <cstdint>

namespace game::section20 {

constexpr std::uint32_t kResultDropped = 0;
constexpr std::uint32_t kResultKept = 1;

inline void recorded_call(std::uint8_t* rdram, guest_context* ctx, std::uint32_t callee, std::uint32_t flag) {
    velm_native_minigame_call(rdram, ctx, kRomAddress, callee, flag);
}

using game::recording::CallFlag;
using game::recording::Gpr;
using game::recording::RecordedRoutine;
using game::recording::Single;

inline RecordedRoutine recorded(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine) {
    return RecordedRoutine{rdram, ctx, kRomAddress, routine};
}

// li a0, effect; jal velm_sound_play_effect; li a1, 1 (restart) in the delay slot; the call hook.
inline void recorded_sound(RecordedRoutine& r, std::uint32_t effect) {
    r.li(reg::a0, static_cast<std::int32_t>(effect));
    r.call(game::section00::fn::velm_sound_play_effect, velm_sound_play_effect, CallFlag::dropped,
           [&] { r.li(reg::a1, kRestartSound); });
}

}  // namespace game::section20
