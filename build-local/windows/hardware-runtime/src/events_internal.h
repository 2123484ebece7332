#pragma once
// Between the event bindings and the threads that fire them.

#include "osemu/os_records.h"

#include <cstdint>

namespace osemu {

void post_retrace_events(bool game_running);
void call_vi_callback();
void call_gfx_init_callback();
void call_display_list_callback(std::uint8_t* rdram, const OSTask& task);

}  // namespace osemu
