#pragma once
// The guest's interrupt mask, one flag per host thread: host-posted messages are delivered into
// guest queues only on a thread whose guest has interrupts enabled. And the serial layer's count
// of RSP tasks in flight.

#include <cstdint>

namespace osemu {

bool si_interrupts_enabled();
void set_si_interrupts_enabled(bool enabled);
// The guest's disable: returns the previous flag.
std::uint32_t si_disable_interrupts();
// The guest's restore of a saved flag. Re-enabling on a game thread delivers the messages posted
// meanwhile and lets a higher-priority thread run.
void si_restore_interrupts(std::uint8_t* rdram, std::uint32_t saved);

void rsp_task_started();
// Ends the program when no task is in flight: the count and the tasks would disagree for good.
void rsp_task_finished();
int rsp_tasks_in_flight();
void reset_rsp_tasks_in_flight();

}  // namespace osemu
