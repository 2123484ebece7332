#pragma once
// Native hooks of the windows, text and messages (section 1), which the localization and the native UI frame serve.
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

namespace native_hook {
// A speed addition the native UI frame follows between ticks: value, increment, the speed's key.
using UiPublishIncrement = float(float value, float increment, std::uint32_t key);
// A value formed with a per-tick term: the value and the term, the value for the slice.
using UiLaggedDouble = double(double value, double term);
}  // namespace native_hook

namespace game_default {
// Outside the native UI frame a speed addition is the game's own single-precision sum.
inline float ui_sum(float value, float increment, std::uint32_t) { return value + increment; }
}  // namespace game_default

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_WINDOWS_AND_TEXT(X)                                                                      \
    X(velm_native_ui_mark_screen, ScreenBit, game_default::nothing, "native UI frame")                             \
    X(velm_native_ui_draw_boundary, DrawBoundary, game_default::nothing, "native UI frame")                        \
    /* Alias: velm_native_ui_new_source_tick. */                                                                   \
    X(velm_native_ui_sound_gate, CallerGate, game_default::yes, "native UI frame")                                 \
    X(velm_native_ui_frame_active, Query, game_default::nothing, "native UI frame")                                \
    X(velm_native_ui_publish_increment, UiPublishIncrement, game_default::ui_sum, "native UI frame")               \
    /* x, the speed's key. */                                                                                      \
    X(velm_native_ui_frame_increment, SliceIncrement, game_default::unchanged, "native UI frame")                  \
    /* A per-tick constant, scaled to the slice while the native UI frame evaluates a step. */                     \
    X(velm_native_ui_scale_float, SliceScale, game_default::unchanged, "native UI frame")                          \
    X(velm_native_ui_scale_double, SliceScaleDouble, game_default::unchanged, "native UI frame")                   \
    X(velm_native_ui_lagged_double, UiLaggedDouble, game_default::unchanged, "native UI frame")                    \
    /* a0 string; the hook may replace a0 by its translated copy. */                                               \
    X(velm_native_localize_string, Site, game_default::nothing, "localization")                                    \
    /* v1 a text-pointer variable, a0 the text read from it; the hook may replace a0. */                           \
    X(velm_native_localize_text_pointer, Site, game_default::nothing, "localization")                              \
    /* a0 code address; on true v0 the cell. */                                                                    \
    X(velm_native_localized_code_cell, Test, game_default::nothing, "localization")                                \
    /* The glyph's arguments as received; true: the replacement was drawn. */                                      \
    X(velm_native_localized_glyph, Test, game_default::nothing, "localization")                                    \
    /* s0 choice glyph k, a0 and a1 its cell (which the hook may replace), a2 and a3 its position (float bits). */ \
    X(velm_native_localized_choice_cell, Site, game_default::nothing, "localization")                              \
    /* a0 message. */                                                                                              \
    X(velm_native_message_open_note, Site, game_default::nothing, "localization")                                  \
    /* a0 window record; the hook may replace the record's text address. */                                        \
    X(velm_native_message_text_redirect, Site, game_default::nothing, "localization")                              \
    /* The hook may replace the text-slot text address. */                                                         \
    X(velm_native_text_slot_redirect, Site, game_default::nothing, "localization")                                 \
    /* a0 offset table, a1 base. */                                                                                \
    X(velm_native_text_source_note, Site, game_default::nothing, "localization")

VELM_NATIVE_HOOKS_WINDOWS_AND_TEXT(VELM_DECLARE_NATIVE_HOOK)
