#include "app/native_presentation.h"

#include "hardware_runtime/events.h"
#include "native/native_session.h"
#include "native/native_session_hooks.h"
#include "native/present_registry.h"
#include "native/presentation_producer.h"
#include "native/presentation_services.h"
#include "osemu/message_queue.h"
#include "osemu/native_presentation.h"
#include "runtime/fatal.h"

#include <stdexcept>
#include <string>

namespace app {

namespace {

namespace native = velm::native_session;

bool post_loop_wake() {
    osemu::post_game_loop_wake();
    return true;
}

bool post_scheduler_wake() {
    osemu::post_scheduler_wake();
    return true;
}

bool present(std::uint32_t bank, std::uint32_t framebuffer, std::uint64_t ticket) {
    return osemu::present_native_framebuffer({bank, framebuffer, ticket});
}

void lock_renderer() { osemu::get_events_context().renderer_mutex.lock(); }
void unlock_renderer() { osemu::get_events_context().renderer_mutex.unlock(); }

// The Gfx Thread's and the Game Start Thread's calls end the program with the native failure's
// message, as the game's hooks do, instead of unwinding into threads that do not expect it.
template <typename Body>
void at_host_boundary(const Body& body) {
    try {
        body();
    } catch (const std::logic_error& e) {
        native_fatal_error(std::string("Native presentation: ") + e.what());
    }
}

void complete_host_present(const osemu::NativePresentData& data) {
    at_host_boundary([&] { native::native_present_registry().host_complete(data.bank, data.ticket); });
}

void reset_presentation() {
    at_host_boundary([] { native::native_presentation_reset(); });
}

}  // namespace

void install_native_presentation() {
    native::install_native_session_hooks();
    native::native_install_presentation_services({nullptr, post_loop_wake, post_scheduler_wake, present,
                                                  osemu::service_posted_messages, lock_renderer, unlock_renderer});
    osemu::NativePresentationHooks hooks;
    hooks.reset = reset_presentation;
    hooks.pending = native::native_presentation_pending;
    hooks.wake_generation = native::native_scheduler_wake_generation;
    hooks.begin_present = native::native_begin_vi_present;
    hooks.end_present = native::native_end_vi_present;
    hooks.complete_host_present = complete_host_present;
    hooks.producer_start = [] { native::native_presentation_producer_start(); };
    hooks.producer_stop = native::native_presentation_producer_stop;
    osemu::install_native_presentation_hooks(std::move(hooks));
}

void uninstall_native_presentation() {
    native::native_install_presentation_services({});
    osemu::install_native_presentation_hooks({});
}

}  // namespace app
