#pragma once
// The native session's calls into the native programs it runs and the systems it brackets a native
// frame with: whether a program takes the scene, its activation, per-frame callback and frame time,
// the frame bracket around the game's frame build, and what a finished session releases. Until a
// program is built its gate refuses every scene, so the session never runs it.
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

namespace native_hook {
// The program's activation: the scene's start time and its tick divider.
using ProgramBegin = void(std::uint8_t* rdram, std::int64_t now, std::uint32_t divider);
// The per-frame callback of a program: it advances its timeline to `time`.
using ProgramFrame = void(std::uint8_t* rdram, guest_context* ctx, std::int64_t time);
// The program's own time for the frame; false when it has none.
using ProgramTime = bool(std::int64_t& time);
// Opens one system's native frame around the game's frame build; `bank_address` is the guest
// address of the frame bank it builds, for every system alike.
using FrameOpen = void(std::uint8_t* rdram, guest_context* ctx, std::int64_t time, std::uint32_t bank_address);
using FrameClose = void(std::uint8_t* rdram, guest_context* ctx);
// A once-per-tick notification at the steady-clock time.
using SourceUpdate = void(std::uint8_t* rdram, std::int64_t now);
using SceneSection = std::uint32_t(std::uint8_t* rdram);
using SceneKind = std::int32_t(std::uint8_t* rdram);
}  // namespace native_hook

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_NATIVE_PROGRAMS(X)                                                               \
    X(native_minigame_accepts_scene, RdramTest, game_default::nothing, "native minigame")                  \
    X(native_minigame_routine_section, SceneSection, game_default::nothing, "native minigame")             \
    X(native_minigame_activate, ProgramBegin, game_default::nothing, "native minigame")                    \
    X(native_minigame_frame, ProgramFrame, game_default::nothing, "native minigame")                       \
    X(native_minigame_frame_time, ProgramTime, game_default::nothing, "native minigame")                   \
    X(native_minigame_take_draw, FrameOpen, game_default::nothing, "native minigame")                      \
    X(native_minigame_release_draw, FrameClose, game_default::nothing, "native minigame")                  \
    X(native_minigame_source_update, SourceUpdate, game_default::nothing, "native minigame")               \
    X(native_minigame_release, Rdram, game_default::nothing, "native minigame")                            \
    X(native_cutscene_scene_eligible, RdramTest, game_default::nothing, "native cutscene")                 \
    X(native_cutscene_acquire, ProgramBegin, game_default::nothing, "native cutscene")                     \
    X(native_cutscene_frame, ProgramFrame, game_default::nothing, "native cutscene")                       \
    X(native_cutscene_current_time, ProgramTime, game_default::nothing, "native cutscene")                 \
    X(native_cutscene_capture_participants, FrameOpen, game_default::nothing, "native cutscene")           \
    X(native_cutscene_restore_participants, FrameClose, game_default::nothing, "native cutscene")          \
    X(native_cutscene_source_update, SourceUpdate, game_default::nothing, "native cutscene")               \
    X(native_cutscene_release, Rdram, game_default::nothing, "native cutscene")                            \
    X(native_gameplay_preview_accepts_frame, RdramTest, game_default::nothing, "native gameplay preview")  \
    X(native_gameplay_preview_begin, ProgramBegin, game_default::nothing, "native gameplay preview")       \
    X(native_gameplay_preview_update, ProgramFrame, game_default::nothing, "native gameplay preview")      \
    X(native_gameplay_preview_command_time, ProgramTime, game_default::nothing, "native gameplay preview") \
    /* Null guest RAM at the hard reset. */                                                                \
    X(native_gameplay_preview_flush_shadows, Rdram, game_default::nothing, "native gameplay preview")      \
    X(native_ui_common_scene, RdramTest, game_default::nothing, "native UI frame")                         \
    X(native_ui_activate, ProgramBegin, game_default::nothing, "native UI frame")                          \
    X(native_ui_frame_begin, FrameOpen, game_default::nothing, "native UI frame")                          \
    X(native_ui_frame_end, FrameClose, game_default::nothing, "native UI frame")                           \
    X(native_ui_reset, Notice, game_default::nothing, "native UI frame")                                   \
    X(native_model_handoff_clock, SourceUpdate, game_default::nothing, "model animation simulation")       \
    X(native_model_handoff_to_game, Rdram, game_default::nothing, "model animation simulation")            \
    X(native_model_draw_frame, FrameOpen, game_default::nothing, "model animation simulation")             \
    X(native_model_end_native_frame, FrameClose, game_default::nothing, "model animation simulation")      \
    X(native_model_simulation_reset, Notice, game_default::nothing, "model animation simulation")          \
    X(native_texture_frame_begin, FrameOpen, game_default::nothing, "localized assets")                    \
    X(native_texture_frame_end, FrameClose, game_default::nothing, "localized assets")                     \
    X(native_texture_source_update, SourceUpdate, game_default::nothing, "localized assets")               \
    X(native_texture_reset, Notice, game_default::nothing, "localized assets")                             \
    X(native_camera_blend_begin, FrameOpen, game_default::nothing, "native camera")                        \
    X(native_camera_blend_end, FrameClose, game_default::nothing, "native camera")                         \
    X(native_camera_source_tick, Rdram, game_default::nothing, "native camera")                            \
    X(native_ordinary_camera_reset, Notice, game_default::nothing, "native camera")                        \
    /* The renderer context waits for its work and reads its framebuffers back into guest RAM. */          \
    X(render_context_read_back_framebuffers, Notice, game_default::nothing, "application shell")           \
    /* The same readback for a caller that holds the renderer mutex already (the framebuffer copy). */     \
    X(render_context_read_back_framebuffers_locked, Notice, game_default::nothing, "application shell")

VELM_NATIVE_HOOKS_NATIVE_PROGRAMS(VELM_DECLARE_NATIVE_HOOK)
