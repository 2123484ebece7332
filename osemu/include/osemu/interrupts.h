#pragma once
// The guest's interrupt mask, one flag per host thread: host-posted messages are delivered into
// guest queues only on a thread whose guest has interrupts enabled.

namespace osemu {

bool si_interrupts_enabled();
void set_si_interrupts_enabled(bool enabled);

// The serial layer's count of RSP tasks in flight.
void rsp_task_started();
void rsp_task_finished();
int rsp_tasks_in_flight();

}  // namespace osemu
