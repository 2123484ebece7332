#include "osemu/native_presentation.h"

#include <utility>

namespace osemu {

namespace {
NativePresentationHooks g_hooks;
}  // namespace

void install_native_presentation_hooks(NativePresentationHooks hooks) { g_hooks = std::move(hooks); }

void native_presentation_reset() {
    if (g_hooks.reset)
        g_hooks.reset();
}
bool native_presentation_pending() { return g_hooks.pending && g_hooks.pending(); }
std::uint64_t native_scheduler_wake_generation() { return g_hooks.wake_generation ? g_hooks.wake_generation() : 0; }
bool native_begin_present() { return !g_hooks.begin_present || g_hooks.begin_present(); }
void native_end_present() {
    if (g_hooks.end_present)
        g_hooks.end_present();
}
void native_complete_host_present(const NativePresentData& data) {
    if (g_hooks.complete_host_present)
        g_hooks.complete_host_present(data);
}
void native_producer_start() {
    if (g_hooks.producer_start)
        g_hooks.producer_start();
}
void native_producer_stop() {
    if (g_hooks.producer_stop)
        g_hooks.producer_stop();
}

}  // namespace osemu
