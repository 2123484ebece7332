#pragma once
// The one thread the native presentation adds: it sleeps until the frame clock's deadline, issues a
// wake ticket and posts the native wake into the game loop's queue. Started with the runtime's event
// threads, stopped first at shutdown.

#include <cstdint>

namespace velm::native_session {

class NativeScheduler;

// Starts the producer with the presentation services' loop wake as its sender.
void native_presentation_producer_start();
// Starts it with another sender (tests); null throws "Missing native wake sender".
void native_presentation_producer_start_with(bool (*sender)());
void native_presentation_producer_stop();

// At a game reset, on the Game Start Thread, before the runtime drains its posted messages: leaves
// no ticket, bank, present request or reservation behind.
void native_presentation_reset();
// The reset's check once it has stopped the scheduler: the scheduler must be inactive with both bank
// slots free, else a session begun on another thread meanwhile would build frames across the reset.
// Throws "Session reset before frame barrier".
void native_require_frame_barrier(NativeScheduler& scheduler);

// For the Gfx Thread, the VI Thread and the renderer context.
bool native_presentation_pending();
std::uint64_t native_scheduler_wake_generation();
// The Manual rate while native presentation is pending, else 0.
std::uint32_t native_presentation_target_rate();

}  // namespace velm::native_session
