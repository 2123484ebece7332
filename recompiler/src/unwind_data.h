#pragma once
// The frames of generated functions in the formats the hosts' unwinders read. The data is placed
// right after the code, at `offset` bytes from its start, and refers to the code only by distances,
// so it is made before the code's final address is known.

#include <cstdint>
#include <span>
#include <vector>

#include "frame_layout.h"

namespace mipsgen {

// .eh_frame records: one CIE, one FDE per frame, a zero word at the end. Every location is one
// the functions' code really has: the unwinder is right at any instruction, not only at calls.
std::vector<std::uint8_t> eh_frame_records(std::span<const FrameLayout> frames, std::uint32_t offset);

// The bytes placed after the code and, for Windows, the function table entries that point into
// them, as offsets from the code's start.
struct UnwindData {
    struct Function {
        std::uint32_t begin;
        std::uint32_t end;
        std::uint32_t unwind_info;
    };
    std::vector<std::uint8_t> info;
    std::vector<Function> functions;
};

// Windows x64: one UNWIND_INFO per frame and its function table entry. Windows recognises exits by
// their instructions, so only entries are described. Empty when an entry does not fit the format.
UnwindData windows_unwind_data(std::span<const FrameLayout> frames, std::uint32_t offset);

// The data of the host the program is built for; false when a frame does not fit its format.
bool host_unwind_data(std::span<const FrameLayout> frames, std::uint32_t offset, UnwindData& data);

}  // namespace mipsgen
