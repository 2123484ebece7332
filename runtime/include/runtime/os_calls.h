#pragma once
// Host replacements of the console OS calls that touch hardware or the kernel. Each has the shape
// of a translated function: it reads its guest arguments from the registers (a0-a3, then the
// caller's stack words from sp+16), calls the runtime service and writes its result to v0. The
// game's section lists enter them at the guest addresses of the library functions they replace;
// the table below finds each by its name.

#include "runtime/guest_address_map.h"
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

// The cartridge handle record every cartridge transfer goes through, just past the game's 8 MiB
// where none of the game's own records lies.
constexpr std::uint32_t kCartridgeHandleAddress = static_cast<std::uint32_t>(kGuestRdramEnd);

// A game's cartridge copy in `chunk`-byte transfers, each started with the PI start replacement
// and its completion on `queue` taken with the blocking receive replacement before the next: where
// each completion would be stored at once and taken straight back with nothing else changing, the
// chunks of `size` bytes from `cartridge` to `ram` go as copies of up to 256 KiB, each followed by
// the queue as those pairs leave it, the I/O message at `message` as its last chunk leaves it and a
// chance for higher-priority threads. Returns the bytes done, a whole number of chunks or all of
// `size`, as far as the copies could go; 0 where each chunk must go its own way (a stand-in at
// either call's address, a message posted or queued, a thread waiting on the queue, a transfer that
// is not a plain cartridge read into guest RAM).
std::uint32_t join_cartridge_chunks(std::uint8_t* rdram, std::uint32_t handle, std::uint32_t message,
                                    std::uint32_t queue, std::uint32_t ram, std::uint32_t cartridge, std::uint32_t size,
                                    std::uint32_t chunk);

// When set, the next task start writes guest RAM (8 MiB, in the console's byte order) to
// "ramdump" + the task address in eight hex digits + ".bin" in the program folder, once.
void set_ram_dump_on_task_start(bool on);

}  // namespace runtime
