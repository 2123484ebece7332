#include "native/reset_request.h"

#include "native/native_scheduler.h"
#include "native/presentation_services.h"

#include "runtime/native_hooks/game_loop.h"

#include <atomic>

namespace {

std::atomic<bool> g_reset_requested{false};

// Taken once: a second pass of the loop does not restart the game again. The runtime's reset ends
// every guest thread, this one included, so the call does not come back when the request was set.
// The native frame clock stops first, so the producer posts no wake into the ending game.
void perform_requested_reset(std::uint8_t* rdram) {
    if (g_reset_requested.exchange(false, std::memory_order_acq_rel)) {
        using namespace velm::native_session;
        native_scheduler().deactivate(native_steady_now());
        native_runtime_request_reset(rdram);
    }
}

}  // namespace

void native_request_game_reset() { g_reset_requested.store(true, std::memory_order_release); }

namespace velm::native_session {

void install_reset_request_hooks() { velm_native_perform_requested_reset.install(perform_requested_reset); }

}  // namespace velm::native_session
