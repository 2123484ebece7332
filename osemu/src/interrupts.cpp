#include "osemu/interrupts.h"

#include <atomic>

namespace osemu {

namespace {
thread_local bool t_interrupts_enabled = true;
std::atomic<int> g_rsp_tasks_in_flight{0};
}  // namespace

bool si_interrupts_enabled() { return t_interrupts_enabled; }
void set_si_interrupts_enabled(bool enabled) { t_interrupts_enabled = enabled; }

void rsp_task_started() { g_rsp_tasks_in_flight.fetch_add(1, std::memory_order_relaxed); }
void rsp_task_finished() { g_rsp_tasks_in_flight.fetch_sub(1, std::memory_order_relaxed); }
int rsp_tasks_in_flight() { return g_rsp_tasks_in_flight.load(std::memory_order_relaxed); }

}  // namespace osemu
