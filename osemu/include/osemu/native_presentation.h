#pragma once
// What the OS emulation asks of the native presentation: whether it holds the screen, its wake
// generation, its gate around screen updates and its producer thread. The native subsystem
// installs the real hooks; until it does, no native presentation exists and the VI Thread owns
// the screen.

#include <cstdint>
#include <functional>

namespace osemu {

// The native side's record of one natively presented frame, carried through the Gfx Thread.
struct NativePresentData {
    std::uint32_t bank = 0;
    std::uint32_t framebuffer = 0;
    std::uint64_t ticket = 0;
};

struct NativePresentationHooks {
    std::function<void()> reset;
    std::function<bool()> pending;
    std::function<std::uint64_t()> wake_generation;
    // The presentation gate: false when it is closed and the update must be dropped; otherwise
    // one present is counted in progress until end_present.
    std::function<bool()> begin_present;
    std::function<void()> end_present;
    std::function<void(const NativePresentData&)> complete_host_present;
    std::function<void()> producer_start;
    std::function<void()> producer_stop;
};

void install_native_presentation_hooks(NativePresentationHooks hooks);

void native_presentation_reset();
bool native_presentation_pending();
std::uint64_t native_scheduler_wake_generation();
bool native_begin_present();
void native_end_present();
void native_complete_host_present(const NativePresentData& data);
void native_producer_start();
void native_producer_stop();

}  // namespace osemu
