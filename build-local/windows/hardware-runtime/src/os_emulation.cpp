#include "hardware_runtime/events.h"

#include "osemu/callbacks.h"
#include "osemu/threads.h"
#include "osemu/timers.h"

namespace osemu {

void start_os_emulation(std::uint8_t* rdram, renderer::WindowHandle window) {
    mark_start_thread();
    start_graphics_threads(rdram, window);
    start_timer_thread(rdram);
    audio_init();
    start_thread_cleaner();
}

}  // namespace osemu
