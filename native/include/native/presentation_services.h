#pragma once
// What the native presentation needs of the OS emulation and the host, handed over by the
// application at start (tests hand their own): the steady clock, the posts of the two native wake
// messages, the native present of a bank's framebuffer, the delivery of posted messages and the
// renderer mutex, which the game's framebuffer copy holds.

#include <cstdint>

namespace velm::native_session {

struct NativePresentationServices {
    std::int64_t (*now)();  // steady-clock nanoseconds
    bool (*post_loop_wake)();
    bool (*post_scheduler_wake)();
    bool (*present)(std::uint32_t bank, std::uint32_t framebuffer, std::uint64_t ticket);
    void (*service_posted)(std::uint8_t* rdram);
    void (*lock_renderer)();
    void (*unlock_renderer)();
};

// Null members keep the defaults: the host's steady clock, posts and presents that fail, and a
// renderer mutex of the presentation's own.
void native_install_presentation_services(const NativePresentationServices& services);
const NativePresentationServices& native_presentation_services();
std::int64_t native_steady_now();

}  // namespace velm::native_session
