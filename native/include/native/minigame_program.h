#pragma once
// The native minigame program: which minigame routine runs, the program's activation and
// per-frame apply of the recorded tick, draw ownership around the game's frame build, the Source
// boundary and release; and the hooks the minigames' translated code calls to record a tick.

#include "native/minigame_recorder.h"

#include <cstdint>
#include <optional>

struct guest_context;

namespace velm::native_time {

const MinigameRoutine* native_minigame_active_routine(std::uint8_t* rdram);
bool native_minigame_accepts_scene(std::uint8_t* rdram);
std::uint32_t native_minigame_routine_section(std::uint8_t* rdram);
void native_minigame_activate(std::uint8_t* rdram, std::int64_t now, std::uint32_t parameter);
// Throws std::logic_error "Invalid native minigame math stack" when the stack below the stack
// pointer is no guest RAM.
void native_minigame_frame(std::uint8_t* rdram, guest_context* ctx, std::int64_t now);
std::optional<std::int64_t> native_minigame_frame_time();
// The handle is the guest RAM base, or null when ownership was not taken. Taking it while held,
// while recording or for another scene throws std::logic_error "Invalid minigame draw ownership".
std::uint8_t* native_minigame_take_draw(std::uint8_t* rdram);
void native_minigame_release_draw(std::uint8_t* handle);
void native_minigame_source_update(std::uint8_t* rdram, std::int64_t now);
void native_minigame_release(std::uint8_t* rdram);

void native_minigame_undo_matrices(std::uint8_t* rdram);
void native_minigame_undo_cameras(std::uint8_t* rdram);
void native_minigame_undo_ground(std::uint8_t* rdram);
void native_minigame_settle_tracked_objects(std::uint8_t* rdram, guest_context* ctx);

// Fills the minigame program's slots of the native session and the recording hooks' slots of the
// minigame overlays (runtime/native_hooks/native_programs.h, runtime/native_hooks/minigames.h).
void install_minigame_hooks();

// The recording hooks.
void native_minigame_recording_boundary(std::uint8_t* rdram, guest_context* ctx, std::uint32_t section,
                                        std::uint32_t routine, std::uint32_t leaving, std::int64_t now);
void native_minigame_call(std::uint8_t* rdram, guest_context* ctx, std::uint32_t section, std::uint32_t callee,
                          std::uint32_t instrumented);
void native_minigame_nested_call(std::uint8_t* rdram, guest_context* ctx, std::uint32_t section, std::uint32_t leaving);
void native_minigame_track_object(std::uint8_t* rdram, guest_context* ctx, std::uint32_t section, std::uint32_t kind);
void native_minigame_counter_rate(std::uint8_t* rdram, guest_context* ctx, std::uint32_t word, double rate);
void native_minigame_sample_scale(std::uint8_t* rdram, guest_context* ctx);
std::int32_t native_minigame_frame_value_active();
double native_minigame_frame_value(std::uint8_t* rdram, std::uint32_t address);
// The bomb battle's bombs (its native home records them): a bomb's coordinate i at t ticks after
// the tick. It flies on at its velocity while gravity takes from the vertical speed every tick,
// the fall limited to 50 units per tick.
double native_minigame_bomb_flight(double base, const std::array<double, 3>& velocity, double gravity,
                                   unsigned component, double t);

}  // namespace velm::native_time
