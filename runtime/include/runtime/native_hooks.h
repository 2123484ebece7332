#pragma once
// The one registry of native hooks: every entry point of the native subsystems (simulation and
// presentation, enemy motion, localized assets and draw distance) that built code calls, and the
// two services those subsystems' callers reach across the same seam (the shell's connected
// players, the runtime's soft reset). Each is a slot named after the hook, with the hook's
// signature and its game default: the result the game has outside the native mode. The translated
// game, the runtime and the shell call a hook by its own name (`velm_native_slot_gate(rdram, ctx)`);
// each native subsystem installs its own slots at program start, and app/src/program_entry.cpp
// calls every installer. tests/app lists the slots still empty: the hooks of subsystems not built
// yet.
//
// A site that hands a hook registers writes them with NativeHookSite (runtime/native_hook_site.h).
// A new hook joins by one line in VELM_NATIVE_HOOKS, in the group of the game code that calls it.

#include "runtime/guest_context.h"
#include "runtime/hook_slot.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// Records of the native subsystems' interfaces.
struct NativeLanguage {
    std::string code;
    std::string name;
};

struct NativeCameraSettings {
    std::uint8_t modern;
    std::uint8_t capture_mouse;
    std::uint8_t invert_x;
    std::uint8_t invert_y;
    float stick_speed;        // degrees per second
    float mouse_sensitivity;  // degrees per pixel
};

// Hook signatures, by what the caller hands over.
namespace native_hook {
// Reads the registers the site wrote and may replace the ones the site reads back.
using Site = void(std::uint8_t* rdram, guest_context* ctx);
// As Site; nonzero when the hook took the site over.
using Test = bool(std::uint8_t* rdram, guest_context* ctx);
using Rdram = void(std::uint8_t* rdram);
using Query = bool();
using Notice = void();
using TaskQuery = bool(std::uint32_t task);
using AtSite = void(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site);
using WithAddress = void(std::uint8_t* rdram, std::uint32_t address);
using AddressTest = bool(std::uint8_t* rdram, std::uint32_t address);
using Pointer = const void*();
using Mask = std::uint8_t();
using LocalizationLoad = void(const std::filesystem::path& asset_folder, std::span<const std::uint8_t> cartridge);
using Languages = std::vector<NativeLanguage>();
using SelectLanguage = std::string(const std::string& code);
using Language = std::string();
using Multiplier = float(float);
using Cheats = void(const std::array<bool, 8>& cheats);
using CameraSettings = void(const NativeCameraSettings& settings);
using CameraInput = void(float yaw, float pitch, float mouse_x, float mouse_y, float zoom, float wheel, bool recentre);
// Where a matrix slot of the frame bank is to be stored, and the address its G_MTX carries.
using SlotAddress = std::uint32_t(std::uint8_t* rdram, std::uint32_t slot, std::uint32_t address);
using CommandAddress = std::uint32_t(std::uint32_t address);
using RdramTest = bool(std::uint8_t* rdram);
// The start (end 0) or the end (end 1) of a 2D drawing function, named by its guest address.
using DrawBoundary = void(std::uint8_t* rdram, guest_context* ctx, std::uint32_t function, std::uint32_t end);
using ScreenBit = void(std::uint8_t* rdram, std::uint32_t bit);
// Whether the caller, named by its guest address, takes its once-per-tick step now.
using CallerGate = bool(std::uint32_t function);
using SiteAnswer = std::int32_t(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site);
// The spawner's limit for a squared distance, which the draw distance may widen.
using CullLimit = float(std::uint8_t* rdram, float limit, float distance_squared);
// A per-tick amount, and the amount for the current slice of the tick.
using SliceScale = float(float amount);
using SliceScaleDouble = double(double amount);
// As SliceScale; the owner is the guest address of the field the amount changes.
using SliceIncrement = float(float amount, std::uint32_t owner);
// The function that asks; true when the native enemy layer ran it itself.
using RerunFunction = bool(std::uint8_t* rdram, guest_context* ctx, guest_func caller);
// The speed at the end of the slice driven toward the target, bounded by -30 and the top speed;
// the owner is the guest address of the work block.
using DriveStep = float(float speed, float target, float acceleration, float drift, float top_speed,
                        std::uint32_t owner);
// A velocity component formed from a drive's speed: the value, the unit that multiplied the speed,
// the speed's bits as key, the work block as owner and the component's guest address.
using DrivePublication = void(float value, float unit, std::uint32_t key, std::uint32_t owner,
                              std::uint32_t publish_id);
// The vertical speed at the end of the slice under gravity, not below the terminal speed.
using SliceGravity = float(float vertical_speed, float gravity, float terminal_speed, std::uint32_t owner);
// A model's animation time passing a target frame in the current slice; the site id is the section
// number shifted left by 32, OR the guest address of the test.
using FrameReached = bool(std::uint8_t* rdram, std::uint32_t model, float time, float target, std::uint64_t site);
// 0 on a routine's entry, 1 before it returns.
using ExitLatch = void(std::uint8_t* rdram, guest_context* ctx, std::uint32_t exit);
// A value the native cutscene equations recorded for the owner (a work block) in place of the game's.
using RecordedValue = float(float value, std::uint32_t owner_base);
// One gravity step of a vertical speed; the owner is the guest address of the speed.
using GravityStep = float(float speed, float gravity, std::uint32_t owner);
// A value approaching a target by a per-tick coefficient: where it stands when the tick ends.
using TickApproach = float(float value, float target, double coefficient);
// A scalar of a model's owner (the guest address of the field): whether it is above 0 in this
// slice, and where it stands at the slice's end after a per-tick increment.
using ModelScalarTest = bool(std::uint32_t model, std::uint32_t owner, float value);
using ModelScalarUpdate = float(std::uint32_t model, std::uint32_t owner, float value, double increment);
// At a kind routine's entry: its guest address, its section's cartridge address and the routine;
// true when the native enemy layer handled the call.
using EnemyEntry = bool(std::uint8_t* rdram, guest_context* ctx, std::uint32_t vram, std::uint32_t rom,
                        guest_func routine);
// Reads the registers the site wrote; the result takes the place of the value the game forms.
using SiteValue = float(std::uint8_t* rdram, guest_context* ctx);
// A field of the homing shot's source sample (0-2 position, 3 heading, 4 base pitch, 5 interpolated
// base pitch); a0 the record.
using SampleField = float(std::uint8_t* rdram, guest_context* ctx, std::int32_t field);
// a0 a record; a record address or 0.
using RecordAnswer = std::uint32_t(std::uint8_t* rdram, guest_context* ctx);
// A model's owner (the guest address of the field) and its per-tick increment; the value for the slice.
using ModelPhase = float(std::uint32_t model, std::uint32_t owner, float increment);
using ModelAngle = float(std::uint32_t model, std::uint32_t owner, float angle, float increment);
using CallFunction = void(std::uint8_t* rdram, guest_context* ctx, guest_func function);
// The reach at an animation time.
using ReachAtTime = float(float time);
}  // namespace native_hook

// The defaults of the shell's calls into the localized assets: until they are built the game
// stays in its original Japanese, and the draw distance is only clamped.
namespace game_default {
inline std::vector<NativeLanguage> original_language() { return {{"ja", "Original Japanese"}}; }
inline std::string original_language_code(const std::string& = {}) { return "ja"; }
inline std::string original_language_preferred() { return "ja"; }
inline float clamped_draw_distance(float multiplier) {
    return std::isfinite(multiplier) ? std::fmin(std::fmax(multiplier, 1.0f), 5.0f) : 1.0f;
}
// Outside the draw-distance storage a matrix slot stays in its frame bank, and a command carries
// the physical address.
inline std::uint32_t slot_in_bank(std::uint8_t*, std::uint32_t, std::uint32_t address) { return address; }
inline std::uint32_t physical_address(std::uint32_t address) { return address & 0x1FFFFFFF; }
// With the draw-distance multiplier at 1 a distance stays as the game has it.
inline float unscaled(float distance) { return distance; }
// At a draw-distance multiplier of 1 the world's distance limits stay the game's.
inline float unscaled_cull_limit(std::uint8_t*, float limit, float) { return limit; }
// Outside a native slice a per-tick amount is the whole tick's, and a distance is not scaled.
template <typename T, typename... Rest>
T unchanged(T value, Rest...) {
    return value;
}
// The game's own gravity step, which the native cutscene equations take over.
inline float speed_less_gravity(float speed, float gravity, std::uint32_t) { return speed - gravity; }
// Outside a slice a model's scalar is the game's own value, and it moves by the whole tick's step.
inline bool scalar_positive(std::uint32_t, std::uint32_t, float value) { return value > 0.0f; }
inline float scalar_plus_increment(std::uint32_t, std::uint32_t, float value, double increment) {
    return static_cast<float>(static_cast<double>(value) + increment);
}
// The projectiles' gravity step as the game forms it: f0 the vertical speed, f2 the gravity.
inline float vertical_speed_less_gravity(std::uint8_t*, guest_context* ctx) {
    return guest_fpr_s(ctx, 0) - guest_fpr_s(ctx, 2);
}
// Outside a slice a model's scalar stood at its value when the tick began; a function runs as it is.
inline float scalar_value(std::uint32_t, std::uint32_t, float value, double) { return value; }
inline void call_directly(std::uint8_t* rdram, guest_context* ctx, guest_func function) { function(rdram, ctx); }
}  // namespace game_default

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS(X)                                                                                       \
    /* The game loop. */                                                                                           \
    X(velm_native_perform_requested_reset, Rdram, game_default::nothing, "cheats and reset request")               \
    X(velm_native_apply_cheats, Rdram, game_default::nothing, "cheats and reset request")                          \
    /* a0 queue, a1 destination; on true the kept-back message is at a1. */                                        \
    X(velm_native_deferred_receive, Test, game_default::nothing, "native session")                                 \
    X(velm_native_loop_time, Site, game_default::nothing, "native session")                                        \
    /* The received word is at sp+16. */                                                                           \
    X(velm_native_frame_build_hook, Test, game_default::nothing, "native session")                                 \
    X(velm_native_pre_nmi_bypass, Test, game_default::nothing, "native session")                                   \
    X(velm_native_task_done, Site, game_default::nothing, "native session")                                        \
    X(velm_native_skip_retrace, Test, game_default::nothing, "native session")                                     \
    X(velm_native_after_main_step, Test, game_default::nothing, "native session")                                  \
    X(velm_native_fb_copy_begin, Notice, game_default::nothing, "native session")                                  \
    X(velm_native_fb_copy_end, Notice, game_default::nothing, "native session")                                    \
    /* The scheduler. The received word is at sp+16. */                                                            \
    X(velm_native_handle_wake_message, Test, game_default::nothing, "native task dispatch")                        \
    X(velm_native_in_native_retrace, Query, game_default::nothing, "native task dispatch")                         \
    X(velm_native_task_is_native, TaskQuery, game_default::nothing, "native task dispatch")                        \
    /* s0 task. */                                                                                                 \
    X(velm_native_release_frame_bank, Site, game_default::nothing, "native session")                               \
    X(velm_native_present_framebuffer, Site, game_default::nothing, "native task dispatch")                        \
    /* The process slots. */                                                                                       \
    X(velm_native_process_install_barrier, Site, game_default::nothing, "native session")                          \
    /* s1 slot address, s2 slot index, s5 group; true runs the slot in this pass. */                               \
    X(velm_native_slot_gate, Test, game_default::yes, "native frame gates")                                        \
    /* a0 group. */                                                                                                \
    X(velm_native_pass_begin, Site, game_default::nothing, "source updates")                                       \
    /* s5 group. */                                                                                                \
    X(velm_native_pass_end, Site, game_default::nothing, "source updates")                                         \
    /* The main step and the frame build. */                                                                       \
    X(velm_native_fade_step_suppressed, Query, game_default::nothing, "native session")                            \
    X(velm_native_model_animation_hook, AtSite, game_default::nothing, "model animation")                          \
    /* The object parts. a0 object, a1 slot, a2 opacity (float bits). */                                           \
    X(velm_native_model_opacity_recorded, Site, game_default::nothing, "model animation")                          \
    /* False inside a simulation slice that does not end its source tick. */                                       \
    X(velm_native_slice_ends_source_tick, Query, game_default::yes, "simulation time")                             \
    /* Kind 2 start, 0 before a step, 1 after it; a0 object, a1 slot (kinds 0 and 2). */                           \
    X(velm_native_sprite_anim_source_boundary, AtSite, game_default::nothing, "localized textures")                \
    /* The caller (0 the part API); a0 object, a1 slot. */                                                         \
    X(velm_native_bind_sprite_frame_texture, AtSite, game_default::nothing, "localized textures")                  \
    /* s0 the physical pixel address about to be stored, which the hook may replace. */                            \
    X(velm_native_localized_texture_address, Site, game_default::nothing, "localized textures")                    \
    /* Moves the display-list write pointer from the bank's own area into its arena. */                            \
    X(velm_native_distance_begin_display_list, Site, game_default::nothing, "distance storage")                    \
    /* a2 work-area start, a3 its size; a3 := display-list start - a2. */                                          \
    X(velm_native_distance_end_display_list, Site, game_default::nothing, "distance storage")                      \
    /* a0 bank, a1 -(bank's own display-list offset); a1 := bank - display-list start. */                          \
    X(velm_native_distance_display_list_offset, Site, game_default::nothing, "distance storage")                   \
    X(velm_native_distance_matrix_address, SlotAddress, game_default::slot_in_bank, "distance storage")            \
    X(velm_native_distance_physical_address, CommandAddress, game_default::physical_address, "distance storage")   \
    X(velm_native_distance_patch_display_list, Rdram, game_default::nothing, "distance storage")                   \
    X(velm_native_light_snapshot, WithAddress, game_default::nothing, "frame-bank registry")                       \
    /* t0 bank. */                                                                                                 \
    X(velm_native_mark_bank_owned, Site, game_default::nothing, "frame-bank registry")                             \
    /* t0 bank, v0 framebuffer. */                                                                                 \
    X(velm_native_record_gfx_task, Site, game_default::nothing, "native task dispatch")                            \
    /* v0 the send's result. */                                                                                    \
    X(velm_native_post_scheduler_wake, Site, game_default::nothing, "native task dispatch")                        \
    /* Widescreen layers: projection load 10, 2D image 1, fade 4, its rectangle 11. */                             \
    X(velm_native_widescreen_layer_begin, AtSite, game_default::nothing, "widescreen")                             \
    X(velm_native_widescreen_layer_end, AtSite, game_default::nothing, "widescreen")                               \
    /* The screen fade: the native fade clock advances it while the native session runs. */                        \
    X(velm_native_fade_update, Rdram, game_default::nothing, "native session")                                     \
    /* The 2D image draw, its arguments as received; true: a translation was drawn. */                             \
    X(velm_native_localized_image_hook, Test, game_default::nothing, "localized assets")                           \
    /* The object matrix's draw load. */                                                                           \
    /* Heap models. v0 the instance's flag byte; the hook may replace its bit 0x02. */                             \
    X(velm_native_model_ended_state, Site, game_default::nothing, "enemy motion")                                  \
    /* a0 instance, a1 step; on true the native model simulation advanced it. */                                   \
    X(velm_native_model_advance_takeover, Test, game_default::nothing, "model animation")                          \
    X(velm_native_model_pose_observed, Rdram, game_default::nothing, "model animation")                            \
    /* False skips a morph whose bank is not the native frame's. */                                                \
    X(velm_native_morph_bank_check, RdramTest, game_default::yes, "model animation")                               \
    X(velm_native_distance_no_room, RdramTest, game_default::nothing, "distance storage")                          \
    /* a0 the builder's display-list pointer word; the flag: 0 entry, 1 exit. */                                   \
    X(velm_native_material_builder_boundary, AtSite, game_default::nothing, "native texture frames")               \
    /* The game heap. a0 size. */                                                                                  \
    X(velm_native_distance_allocator_begin, Site, game_default::nothing, "distance storage")                       \
    /* v0 the heap's result, which the hook may replace. */                                                        \
    X(velm_native_distance_allocator_end, Site, game_default::nothing, "distance storage")                         \
    /* a0 address; on true the spill storage freed it. */                                                          \
    X(velm_native_distance_spill_free, Test, game_default::nothing, "distance storage")                            \
    X(velm_native_distance_spill_free_address, AddressTest, game_default::nothing, "distance storage")             \
    /* a1 region size. */                                                                                          \
    X(velm_native_distance_spill_reset, Site, game_default::nothing, "distance storage")                           \
    /* Library routines. a0 image block; on true v0 the replacement's pixels. */                                   \
    X(velm_native_image_block_pixels, Test, game_default::nothing, "widescreen")                                   \
    X(velm_native_record_input_sample, Rdram, game_default::nothing, "native input samples")                       \
    /* The world module: windows, text and messages. */                                                            \
    X(velm_native_ui_mark_screen, ScreenBit, game_default::nothing, "native UI frame")                             \
    X(velm_native_ui_draw_boundary, DrawBoundary, game_default::nothing, "native UI frame")                        \
    X(velm_native_ui_sound_gate, CallerGate, game_default::yes, "native UI frame")                                 \
    /* a0 string; the hook may replace a0 by its translated copy. */                                               \
    X(velm_native_localize_string, Site, game_default::nothing, "localization")                                    \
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
    X(velm_native_text_source_note, Site, game_default::nothing, "localization")                                   \
    /* The world module. */                                                                                        \
    /* The call site's guest address; nonzero: the preview did the work after the site. */                         \
    X(velm_native_preview_hook, SiteAnswer, game_default::nothing, "gameplay preview")                             \
    /* 0 at the start of the world's main update, 1 at its end. */                                                 \
    X(velm_native_cutscene_source_boundary, AtSite, game_default::nothing, "native cutscene")                      \
    X(velm_native_scale_draw_distance, Multiplier, game_default::unscaled, "distance storage")                     \
    X(velm_native_scale_draw_distance_squared, Multiplier, game_default::unscaled, "distance storage")             \
    X(velm_native_distance_has_room, Query, game_default::yes, "distance storage")                                 \
    /* Before a stage's resources are released or replaced. */                                                     \
    X(velm_native_resource_barrier, Site, game_default::nothing, "native session")                                 \
    /* True: the native presentation stepped the screen wipe this frame. */                                        \
    X(velm_native_screen_wipe_step, Query, game_default::nothing, "native presentation")                           \
    /* The HUD's charge gauge. a0 the bar's fill-rectangle word, whose right edge the hook may replace. */         \
    X(velm_native_charge_bar_hook, Site, game_default::nothing, "native session")                                  \
    /* The game's sound interface. a0 music id, v0 the music slot's handle: remembered while nonzero. */           \
    X(velm_native_remember_music_request, Site, game_default::nothing, "music requests")                           \
    X(velm_native_clear_music_request, Site, game_default::nothing, "music requests")                              \
    X(velm_native_replay_music_request, Site, game_default::nothing, "music requests")                             \
    /* The overlay tracking's entry hook. */                                                                       \
    X(native_time_current_slice, Pointer, game_default::nothing, "simulation time")                                \
    X(native_current_unpublished_frame, Pointer, game_default::nothing, "native scheduler")                        \
    X(native_early_start_latch, Rdram, game_default::nothing, "cheats and reset request")                          \
    X(native_frame_bank_registry_hook, AtSite, game_default::nothing, "frame-bank registry")                       \
    X(native_distance_storage_init, Rdram, game_default::nothing, "distance storage")                              \
    /* The model address (a0 of the hooked function). */                                                           \
    X(velm_native_enemy_latch_model, WithAddress, game_default::nothing, "enemy motion")                           \
    /* Bit i for each connected player i, which the entry hook compares with the game's. */                        \
    X(input_connected_mask, Mask, game_default::nothing, "input devices")                                          \
    /* The runtime's soft reset of the game, which the native reset request asks for. */                           \
    X(native_runtime_request_reset, Rdram, game_default::nothing, "runtime")                                       \
    /* The world module: game state, objects and the spawner. */                                                   \
    /* a0 item; may store 99 into the item's count. */                                                             \
    X(velm_native_cheat_item_count_store, Site, game_default::nothing, "cheats and reset request")                 \
    /* a0 item, v0 the new count, which the hook may replace. */                                                   \
    X(velm_native_cheat_item_count_result, Site, game_default::nothing, "cheats and reset request")                \
    /* The player. v0 the current character's new health, which the hook may replace. */                           \
    X(velm_native_cheat_health_result, Site, game_default::nothing, "cheats and reset request")                    \
    X(velm_native_scale_draw_distance_packed, Multiplier, game_default::unscaled, "draw distance")                 \
    X(velm_native_scale_cull_distance, CullLimit, game_default::unscaled_cull_limit, "draw distance")              \
    X(velm_native_spawn_pass_begin, Notice, game_default::nothing, "draw distance")                                \
    /* v0 the creation's result. */                                                                                \
    X(velm_native_spawn_note_failure, Site, game_default::nothing, "draw distance")                                \
    /* s7 the entry's number plus one, s5 the address of its state byte. */                                        \
    X(velm_native_spawn_pass_end, Site, game_default::nothing, "draw distance")                                    \
    /* a0 parent, a1 child position; true skips the detach. */                                                     \
    X(velm_native_detach_child_guard, Test, game_default::nothing, "enemy motion")                                 \
    /* The shell. */                                                                                               \
    X(native_localization_load, LocalizationLoad, game_default::nothing, "localization")                           \
    X(native_localization_languages, Languages, game_default::original_language, "localization")                   \
    X(native_localization_select_language, SelectLanguage, game_default::original_language_code, "localization")   \
    X(native_localization_preferred_language, Language, game_default::original_language_preferred, "localization") \
    X(native_draw_distance_set_multiplier, Multiplier, game_default::clamped_draw_distance, "distance storage")    \
    X(native_cheats_set, Cheats, game_default::nothing, "cheats and reset request")                                \
    X(native_cheats_active, Query, game_default::nothing, "cheats and reset request")                              \
    X(native_camera_apply_settings, CameraSettings, game_default::nothing, "native camera")                        \
    X(native_camera_input_recent, Query, game_default::nothing, "native camera")                                   \
    X(native_camera_input_reset, Notice, game_default::nothing, "native camera")                                   \
    X(native_camera_input_accumulate, CameraInput, game_default::nothing, "native camera")                         \
    /* The menu module's save screen: its entry ends, its update finds the countdown at zero. */                   \
    X(autosave_latch, Site, game_default::nothing, "autosave")                                                     \
    X(autosave_run, Site, game_default::nothing, "autosave")                                                       \
    /* The world module: the object update and draw. */                                                            \
    X(velm_native_preview_end_object_scopes, Notice, game_default::nothing, "gameplay preview")                    \
    X(velm_native_preview_end_projectile_scopes, Notice, game_default::nothing, "gameplay preview")                \
    /* a0 work block, f0 its vertical speed, f2 its gravity; the result is the new vertical speed. */              \
    X(velm_native_projectile_gravity, SiteValue, game_default::vertical_speed_less_gravity, "gameplay preview")    \
    X(velm_native_in_continuous_slice, Query, game_default::nothing, "simulation time")                            \
    X(velm_native_slice_scale_float, SliceScale, game_default::unchanged, "simulation time")                       \
    X(velm_native_slice_scale_double, SliceScaleDouble, game_default::unchanged, "simulation time")                \
    X(velm_native_slice_increment, SliceIncrement, game_default::unchanged, "simulation time")                     \
    /* Reads the current object word. */                                                                           \
    X(velm_native_enemy_object_is_driven, RdramTest, game_default::nothing, "enemy motion")                        \
    X(velm_native_enemy_rerun_orientation, RerunFunction, game_default::nothing, "enemy motion")                   \
    /* The player's motion. */                                                                                     \
    X(velm_native_drive_step, DriveStep, game_default::unchanged, "simulation time")                               \
    X(velm_native_publish_drive, DrivePublication, game_default::nothing, "simulation time")                       \
    X(velm_native_slice_gravity, SliceGravity, game_default::unchanged, "simulation time")                         \
    /* A per-tick approach coefficient and the one for the slice. */                                               \
    X(velm_native_approach_coefficient, SliceScaleDouble, game_default::unchanged, "simulation time")              \
    /* The call site's guest address; nonzero: the preview projected the flight motion for the slice. */           \
    X(velm_native_flight_projection, SiteAnswer, game_default::nothing, "gameplay preview")                        \
    /* The player's action states. */                                                                              \
    X(velm_native_slice_starts_source_tick, Query, game_default::yes, "simulation time")                           \
    /* a0 the model whose ended flag was just read; v0 that flag, left as it is. */                                \
    X(velm_native_sample_model_animation, Site, game_default::nothing, "model animation")                          \
    X(velm_native_model_has_native_frame, AddressTest, game_default::nothing, "model animation")                   \
    X(velm_native_animation_frame_reached, FrameReached, game_default::nothing, "model animation")                 \
    X(velm_native_animation_frame_reached_alt, FrameReached, game_default::nothing, "model animation")             \
    X(velm_native_preview_in_player_update, Query, game_default::nothing, "gameplay preview")                      \
    X(velm_native_in_preview_action_replay, Query, game_default::nothing, "gameplay preview")                      \
    /* The object library. f0 the factor the site has just formed, which the hook may replace. */                  \
    X(velm_native_enemy_record_velocity, AtSite, game_default::nothing, "enemy motion")                            \
    X(velm_native_enemy_latch_vertical_speed, ExitLatch, game_default::nothing, "enemy motion")                    \
    X(velm_native_enemy_latch_heading_turn, ExitLatch, game_default::nothing, "enemy motion")                      \
    /* f0 the value the store after the site writes, which the hook may replace. */                                \
    X(velm_native_enemy_equation_hook, AtSite, game_default::nothing, "enemy motion")                              \
    X(velm_native_in_cutscene_equations, Query, game_default::nothing, "native cutscene")                          \
    X(velm_native_cutscene_recorded_value, RecordedValue, game_default::unchanged, "native cutscene")              \
    X(velm_native_cutscene_gravity_step, GravityStep, game_default::speed_less_gravity, "native cutscene")         \
    /* The one-off effects' per-frame routines. */                                                                 \
    X(velm_native_enemy_update_gate, EnemyEntry, game_default::nothing, "enemy motion")                            \
    X(velm_native_enemy_update, EnemyEntry, game_default::nothing, "enemy motion")                                 \
    /* The player's projectiles. a0 record, a1 work block of the homing shot. */                                   \
    X(velm_native_homing_motion, Site, game_default::nothing, "gameplay preview")                                  \
    X(velm_native_homing_sample_field, SampleField, game_default::nothing, "gameplay preview")                     \
    X(velm_native_homing_target, RecordAnswer, game_default::nothing, "gameplay preview")                          \
    /* The homing shot's record. */                                                                                \
    X(velm_native_homing_publish, WithAddress, game_default::nothing, "gameplay preview")                          \
    X(velm_native_model_phase, ModelPhase, game_default::nothing, "simulation time")                               \
    X(velm_native_latched_angle, ModelAngle, game_default::nothing, "simulation time")                             \
    X(velm_native_model_scalar_update, ModelScalarUpdate, game_default::scalar_plus_increment, "simulation time")  \
    X(velm_native_model_scalar_positive, ModelScalarTest, game_default::scalar_positive, "simulation time")        \
    X(velm_native_model_scalar_preceding, ModelScalarUpdate, game_default::scalar_value, "simulation time")        \
    X(velm_native_source_tick_approach, TickApproach, game_default::unchanged, "simulation time")                  \
    X(velm_native_call_without_scope, CallFunction, game_default::call_directly, "gameplay preview")               \
    X(velm_native_reach_deferred, Query, game_default::nothing, "gameplay preview")                                \
    X(velm_native_in_native_flight_update, Query, game_default::nothing, "gameplay preview")                       \
    X(velm_native_reach_end_suppressed, Query, game_default::nothing, "gameplay preview")                          \
    X(velm_native_reach_value, ReachAtTime, game_default::nothing, "gameplay preview")                             \
    /* The reaching grab's work block. */                                                                          \
    X(velm_native_grab_register, WithAddress, game_default::nothing, "gameplay preview")                           \
    X(velm_native_grab_target_valid, AddressTest, game_default::nothing, "gameplay preview")

#define VELM_DECLARE_NATIVE_HOOK(hook, signature, game_default_function, served_by) \
    inline constinit HookSlot<native_hook::signature> hook{#hook, served_by, game_default_function};
VELM_NATIVE_HOOKS(VELM_DECLARE_NATIVE_HOOK)
#undef VELM_DECLARE_NATIVE_HOOK

// Back to every default: for tests that run several cases in one process.
inline void uninstall_native_hooks() {
#define VELM_UNINSTALL_NATIVE_HOOK(hook, signature, game_default_function, served_by) hook.uninstall();
    VELM_NATIVE_HOOKS(VELM_UNINSTALL_NATIVE_HOOK)
#undef VELM_UNINSTALL_NATIVE_HOOK
}

// Every slot of the registry, for the test that lists the empty ones.
inline std::vector<HookSlotInfo> native_hook_slots() {
    std::vector<HookSlotInfo> slots;
#define VELM_LIST_NATIVE_HOOK(hook, signature, game_default_function, served_by) \
    slots.push_back({hook.name(), hook.subsystem(), hook.installed()});
    VELM_NATIVE_HOOKS(VELM_LIST_NATIVE_HOOK)
#undef VELM_LIST_NATIVE_HOOK
    return slots;
}
