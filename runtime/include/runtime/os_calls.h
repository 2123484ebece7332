#pragma once
// Host replacements of the console OS calls that touch hardware or the kernel. Each has the shape
// of a translated function: it reads its guest arguments from the registers (a0-a3, then the
// caller's stack words from sp+16), calls the runtime service and writes its result to v0. The
// game's section lists enter them at the guest addresses of the library functions they replace;
// the table below finds each by its name.

#include "runtime/guest_context.h"
#include "runtime/guest_os_calls.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace runtime {

struct OsCallReplacement {
    std::string_view name;
    std::uint32_t guest_address;  // 0 for calls that translated code makes by name
    guest_func func;
};

std::span<const OsCallReplacement> os_call_replacements();
// Null when no replacement has that name.
guest_func find_os_call(std::string_view name);

// The cartridge handle record every cartridge transfer goes through.
constexpr std::uint32_t kCartridgeHandleAddress = 0x80800000;

// When set, the next task start writes guest RAM (8 MiB, in the console's byte order) to
// "ramdump" + the task address in eight hex digits + ".bin" in the program folder, once.
void set_ram_dump_on_task_start(bool on);

}  // namespace runtime
