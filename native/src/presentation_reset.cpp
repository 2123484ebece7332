// The presentation's state at a game reset, and what the host threads ask of it.
#include "native/native_session.h"
#include "native/present_registry.h"
#include "native/presentation_producer.h"
#include "native/presentation_services.h"

#include <stdexcept>

namespace velm::native_session {

void native_require_frame_barrier(NativeScheduler& scheduler) {
    if (scheduler.is_active() || !scheduler.banks_idle()) {
        throw std::logic_error("Session reset before frame barrier");
    }
}

void native_presentation_reset() {
    native_present_registry().clear();
    NativeScheduler& scheduler = native_scheduler();
    {
        std::lock_guard callbacks(scheduler.callback_mutex());
        scheduler.latch().take();
        scheduler.reset(native_steady_now());
        scheduler.clear_callbacks_locked();
    }
    native_require_frame_barrier(scheduler);
    NativeSession& session = native_session();
    {
        NativePresentationReservation& r = *session.reservation;
        std::lock_guard lock(r.mutex);
        if (r.host_presents != 0) {
            throw std::logic_error("Presentation reset before host read barrier");
        }
        r.reserved = false;
    }
    session.held = false;
    session.frame_build = nullptr;
    session.tick = nullptr;
    session.state = kIdle;
    native_session_reset();
}

bool native_presentation_pending() {
    {
        NativePresentationReservation& r = native_presentation_reservation();
        std::lock_guard lock(r.mutex);
        if (r.reserved) {
            return true;
        }
    }
    return native_scheduler().is_active() || native_present_registry().any_held();
}

std::uint32_t native_presentation_target_rate() {
    return native_presentation_pending() ? native_manual_frame_rate() : 0;
}

}  // namespace velm::native_session
