#include "osemu/interrupts.h"

#include "osemu/errors.h"
#include "osemu/message_queue.h"
#include "osemu/pif.h"
#include "osemu/threads.h"

#include <atomic>

namespace osemu {

namespace {
thread_local bool t_interrupts_enabled = true;
std::atomic<int> g_rsp_tasks_in_flight{0};
}  // namespace

bool si_interrupts_enabled() { return t_interrupts_enabled; }
void set_si_interrupts_enabled(bool enabled) { t_interrupts_enabled = enabled; }

std::uint32_t si_disable_interrupts() {
    const bool previous = t_interrupts_enabled;
    t_interrupts_enabled = false;
    return previous ? 1 : 0;
}

void si_restore_interrupts(std::uint8_t* rdram, std::uint32_t saved) {
    const bool was_enabled = t_interrupts_enabled;
    if (!was_enabled && (saved & 1) == 0) {
        return;
    }
    t_interrupts_enabled = true;
    if (!was_enabled && on_game_thread()) {
        service_posted_messages(rdram);
    }
}

void rsp_task_started() { g_rsp_tasks_in_flight.fetch_add(1); }

void rsp_task_finished() {
    int count = g_rsp_tasks_in_flight.load();
    do {
        if (count <= 0) {
            fatal_exit("An RSP task finished while none was in flight\n", 1);
        }
    } while (!g_rsp_tasks_in_flight.compare_exchange_weak(count, count - 1));
}

int rsp_tasks_in_flight() { return g_rsp_tasks_in_flight.load(); }
void reset_rsp_tasks_in_flight() { g_rsp_tasks_in_flight.store(0); }

}  // namespace osemu
