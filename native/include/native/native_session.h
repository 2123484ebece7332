#pragma once
// The native session: when a scene qualifies it reserves presentation, starts the native scheduler
// at the Manual rate, activates the program's native systems and builds each native frame on the
// game's own thread; when the scene stops qualifying it winds everything down again. Everything
// here runs on the game's main-loop thread, except the reservation, which the Gfx Thread shares.

#include "native/native_program.h"
#include "native/native_scheduler.h"

#include "runtime/guest_context.h"

#include <cstdint>
#include <mutex>

namespace velm::native_session {

enum NativeSessionState : std::int32_t { kIdle = 0, kReserved = 1, kRunning = 2, kDraining = 3 };

// Shared with the Gfx Thread: while reserved it drops the VI path's screen updates.
struct NativePresentationReservation {
    std::mutex mutex;
    std::uint64_t generation = 0;
    std::int32_t host_presents = 0;
    std::uint64_t reserved_generation = 0;
    bool reserved = false;
};

NativePresentationReservation& native_presentation_reservation();
// The Gfx Thread's gate around a VI-path screen update: false drops it.
bool native_begin_vi_present();
void native_end_vi_present();

struct NativeSession {
    NativeScheduler* scheduler = nullptr;
    NativePresentationReservation* reservation = nullptr;
    std::uint64_t generation = 0;
    bool held = false;
    std::int32_t rate = 60;
    std::int32_t original_next_bank = 0;
    NativeFrameBuild frame_build = nullptr;
    NativeTick tick = nullptr;
    std::int32_t state = kIdle;

    std::int32_t poll(std::int64_t now);
    void release();
};

NativeSession& native_session();

// The scene qualifies for the native road at all (a Manual rate, drawing, no halt, no switch).
bool native_scene_qualifies(std::uint8_t* rdram);

// The game loop's pass begins at `now` (after its receive); a tick the pass runs stands there.
void native_session_note_pass(std::int64_t now);
// When the current pass began, `now` when no pass was noted (nor later than it).
std::int64_t native_session_pass_time(std::int64_t now);
// `tick_time`: when the game ran the tick whose state the program's frames start from.
void native_session_set_candidate(std::uint8_t* rdram, const NativeProgram& program, std::int64_t tick_time);
void native_session_drop_candidate();
bool native_session_candidate_pending();

void native_session_begin(std::uint8_t* rdram, std::int64_t now, std::uint32_t rate);
void native_session_update(std::uint8_t* rdram, std::int64_t now);
void native_session_activate(std::uint8_t* rdram, std::int64_t now);
std::uint32_t native_session_build_frame(std::uint8_t* rdram, guest_context* ctx, const NativeFrameClaim& claim,
                                         NativeScheduler& scheduler);
void native_session_tick(std::uint8_t* rdram, guest_context* ctx, std::int64_t now);
void native_session_finish(std::uint8_t* rdram, std::int32_t before, std::int32_t after);
// Ends a session at a resource load: the reservation is released, a running scheduler drains.
void native_session_end(std::uint8_t* rdram, std::int64_t now, const std::int64_t* command_time);
// The hard reset, only from the presentation reset.
void native_session_reset();

bool native_session_engaged();
// State 2 with an active program: the game leaves its per-tick fade step to the fade clock.
bool native_session_running_program();
bool native_session_fade_ready();
// The fade hook's note of a game write at `time`.
void native_session_note_fade_write(std::uint8_t* rdram, std::int64_t time);
bool native_session_cutscene_running();
bool native_session_preview_running();
bool native_session_minigame_running();
bool native_session_world_scene_running();

}  // namespace velm::native_session
