#pragma once
// What translated code calls for the MIPS instructions and situations that have no plain host
// form: a guest break, a jump-table index outside its table, and the COP0 status register; and the
// one way the native subsystems end the program or leave a notice, since they see no OS emulation.

#include "runtime/guest_context.h"

#include <cstdint>
#include <string_view>

[[noreturn]] void do_break(std::uint32_t vram);
[[noreturn]] void switch_error(const char* function, std::uint32_t vram, std::uint32_t jump_table);
std::uint64_t cop0_status_read(guest_context* ctx);
// Switches the floating-point register mode when the FR bit changes; any other changed bit ends
// the program, since nothing else of the status register is emulated.
void cop0_status_write(guest_context* ctx, std::uint64_t value);

// Writes the reason to standard error and the log, then ends the process, as the runtime does for
// its own fatal errors: the native subsystems' broken invariants and escaped exceptions.
[[noreturn]] void native_fatal_error(std::string_view reason);
// Writes a line to standard error and the log and carries on.
void native_log_notice(std::string_view text);
