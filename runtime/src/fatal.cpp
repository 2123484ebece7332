#include "runtime/fatal.h"

#include "osemu/errors.h"
#include "platform/process.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Guest programming errors: the message goes to standard output and to the log (the program's
// streams go to the null device), then the process ends at once.
[[noreturn]] __attribute__((format(printf, 1, 2))) void guest_fault(const char* format, ...) {
    char message[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    std::fputs(message, stdout);
    std::fflush(stdout);
    osemu::append_fatal_log(message);
    platform::quick_exit(1);
}

}  // namespace

void native_fatal_error(std::string_view reason) {
    // The application's error callback ends the process; without one (tests) it ends here.
    osemu::report_error(reason);
    platform::quick_exit(1);
}

void native_log_notice(std::string_view text) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stderr);
    osemu::append_fatal_log(text);
}

void do_break(std::uint32_t vram) { guest_fault("Encountered break at original vram 0x%08X\n", vram); }

void switch_error(const char* function, std::uint32_t vram, std::uint32_t jump_table) {
    guest_fault("Switch-case out of bounds in %s at 0x%08X for jump table at 0x%08X\n", function, vram, jump_table);
}

std::uint64_t cop0_status_read(guest_context* ctx) { return guest_sext32(ctx->status_reg); }

void cop0_status_write(guest_context* ctx, std::uint64_t value) {
    const auto status = static_cast<std::uint32_t>(value);
    std::uint32_t changed = status ^ ctx->status_reg;
    if (changed & kStatusFrBit) {
        guest_context_set_fr_mode(ctx, (status & kStatusFrBit) != 0);
        changed &= ~kStatusFrBit;
    }
    if (changed != 0) {
        guest_fault("Unhandled status register bits changed: 0x%08X\n", changed);
    }
    ctx->status_reg = status;
}
