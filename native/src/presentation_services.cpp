#include "native/presentation_services.h"

#include <chrono>
#include <mutex>

namespace velm::native_session {

namespace {

std::int64_t host_steady_now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
bool not_posted() { return false; }
bool not_presented(std::uint32_t, std::uint32_t, std::uint64_t) { return false; }
void nothing_posted(std::uint8_t*) {}
// Without the OS emulation's renderer mutex the bracket still excludes itself.
std::mutex g_renderer_mutex;
void lock_own_renderer_mutex() { g_renderer_mutex.lock(); }
void unlock_own_renderer_mutex() { g_renderer_mutex.unlock(); }

constexpr NativePresentationServices kDefaults{
    host_steady_now,          not_posted, not_posted, not_presented, nothing_posted, lock_own_renderer_mutex,
    unlock_own_renderer_mutex};

NativePresentationServices g_services = kDefaults;

}  // namespace

void native_install_presentation_services(const NativePresentationServices& services) {
    g_services = {services.now ? services.now : kDefaults.now,
                  services.post_loop_wake ? services.post_loop_wake : kDefaults.post_loop_wake,
                  services.post_scheduler_wake ? services.post_scheduler_wake : kDefaults.post_scheduler_wake,
                  services.present ? services.present : kDefaults.present,
                  services.service_posted ? services.service_posted : kDefaults.service_posted,
                  services.lock_renderer ? services.lock_renderer : kDefaults.lock_renderer,
                  services.unlock_renderer ? services.unlock_renderer : kDefaults.unlock_renderer};
}

const NativePresentationServices& native_presentation_services() { return g_services; }

std::int64_t native_steady_now() { return g_services.now(); }

}  // namespace velm::native_session
