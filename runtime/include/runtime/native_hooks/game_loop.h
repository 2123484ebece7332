#pragma once
// Native hooks of the game loop (section 0): its reset and cheats, the messages it receives, the retrace and the framebuffer copies; and the runtime's soft reset, which the native reset request asks for.
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_GAME_LOOP(X)                                                               \
    X(velm_native_perform_requested_reset, Rdram, game_default::nothing, "cheats and reset request") \
    X(velm_native_apply_cheats, Rdram, game_default::nothing, "cheats and reset request")            \
    /* a0 queue, a1 destination; on true the kept-back message is at a1. */                          \
    X(velm_native_deferred_receive, Test, game_default::nothing, "native session")                   \
    X(velm_native_loop_time, Site, game_default::nothing, "native session")                          \
    /* The received word is at sp+16. */                                                             \
    X(velm_native_frame_build_hook, Test, game_default::nothing, "native session")                   \
    X(velm_native_pre_nmi_bypass, Test, game_default::nothing, "native session")                     \
    X(velm_native_task_done, Site, game_default::nothing, "native session")                          \
    X(velm_native_skip_retrace, Test, game_default::nothing, "native session")                       \
    X(velm_native_after_main_step, Test, game_default::nothing, "native session")                    \
    X(velm_native_fb_copy_begin, Notice, game_default::nothing, "native session")                    \
    X(velm_native_fb_copy_end, Notice, game_default::nothing, "native session")                      \
    /* The runtime's soft reset of the game, which the native reset request asks for. */             \
    X(native_runtime_request_reset, Rdram, game_default::nothing, "runtime")

VELM_NATIVE_HOOKS_GAME_LOOP(VELM_DECLARE_NATIVE_HOOK)

// The frame-bank registry's names of the framebuffer copy's bracket.
inline constexpr auto& velm_native_framebuffer_copy_begin = velm_native_fb_copy_begin;
inline constexpr auto& velm_native_framebuffer_copy_end = velm_native_fb_copy_end;
