#pragma once
// Native hooks of the minigame overlays (sections 20 to 29) and of the model library's scale
// setter: the recording of one minigame tick and the HUD values drawn between ticks.
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/guest_memory.h"
#include "runtime/native_hooks/common.h"

namespace native_hook {
// Before an instrumented instruction: the section's ROM address, the instruction's guest address
// and word, the store type of a store site and the object whose work block a store writes (or 0).
using MinigameInstruction = void(std::uint8_t* rdram, guest_context* ctx, std::uint32_t section, std::uint32_t address,
                                 std::uint32_t word, std::uint32_t tag, std::uint32_t owner);
using MinigameRoutineSite = void(std::uint8_t* rdram, guest_context* ctx, std::uint32_t section, std::uint32_t routine,
                                 std::uint32_t flag);
using MinigameSectionSite = void(std::uint8_t* rdram, guest_context* ctx, std::uint32_t section, std::uint32_t value);
// Before a load: the load's word, whose base register and offset give the address, and the value
// the recorder keeps for that address.
using MinigameValueHint = void(std::uint8_t* rdram, guest_context* ctx, std::uint32_t word, double value);
using MinigameFrameValueActive = std::int32_t();
using MinigameFrameValue = double(std::uint8_t* rdram, std::uint32_t address);
// A word as the last tick left it, for a draw that decides game state from it.
using MinigameTickWord = std::uint32_t(std::uint8_t* rdram, std::uint32_t address);
// After the ended test of an object's part: a0 the object; nonzero `skip` when the site's own
// condition keeps the game from looking at the animation this time.
using ObjectModelLatch = void(std::uint8_t* rdram, guest_context* ctx, std::uint32_t skip);
}  // namespace native_hook

namespace game_default {
// Outside a native frame the HUD draws the word the game keeps.
inline double game_word(std::uint8_t* rdram, std::uint32_t address) {
    return static_cast<std::int32_t>(GuestMemory{rdram}.u32(address));
}
// Outside a native frame nothing is presented over the word: it is the tick's.
inline std::uint32_t tick_word(std::uint8_t* rdram, std::uint32_t address) { return GuestMemory{rdram}.u32(address); }
}  // namespace game_default

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_MINIGAMES(X)                                                                             \
    X(velm_native_minigame_instruction, MinigameInstruction, game_default::nothing, "native minigame")             \
    /* The routine's entry (flag 0) and its return (flag 1). */                                                    \
    X(velm_native_minigame_recording_boundary, MinigameRoutineSite, game_default::nothing, "native minigame")      \
    /* After a call: the callee and whether it is instrumented itself. */                                          \
    X(velm_native_minigame_call, MinigameRoutineSite, game_default::nothing, "native minigame")                    \
    /* Around a call through an object's routine: 0 before, 1 after. */                                            \
    X(velm_native_minigame_nested_call, MinigameSectionSite, game_default::nothing, "native minigame")             \
    /* The kind of the object tracked on the ground (a1 for kind 1, s1 otherwise). */                              \
    X(velm_native_minigame_track_object, MinigameSectionSite, game_default::nothing, "native minigame")            \
    X(velm_native_minigame_value_hint, MinigameValueHint, game_default::nothing, "native minigame")                \
    X(velm_native_minigame_frame_value_active, MinigameFrameValueActive, game_default::nothing, "native minigame") \
    X(velm_native_minigame_frame_value, MinigameFrameValue, game_default::game_word, "native minigame")            \
    X(velm_native_minigame_tick_word, MinigameTickWord, game_default::tick_word, "native minigame")                \
    X(velm_native_sample_object_model_animation, ObjectModelLatch, game_default::nothing, "model animation")

VELM_NATIVE_HOOKS_MINIGAMES(VELM_DECLARE_NATIVE_HOOK)
