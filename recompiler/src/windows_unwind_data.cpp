// Windows x64 unwind information for generated functions: the entry's pushes and its stack
// adjustment, as UNWIND_CODEs in reverse order of the instructions.

#include "unwind_data.h"

namespace mipsgen {
namespace {

enum UnwindOperation : std::uint8_t { kPushNonvolatile = 0, kAllocateLarge = 1, kAllocateSmall = 2 };

constexpr std::uint32_t kLargestSmallAllocation = 128;
constexpr std::uint32_t kLargestShortLargeAllocation = 8 * 0xFFFF;  // counted in 8-byte slots

struct UnwindCode {
    std::uint8_t code_offset;
    std::uint8_t operation_and_info;
};
UnwindCode unwind_code(std::uint32_t offset, UnwindOperation operation, std::uint32_t info) {
    return {static_cast<std::uint8_t>(offset), static_cast<std::uint8_t>(operation | (info << 4))};
}

// False when the frame does not fit the format: entries end within 255 bytes and the stack
// adjustment is a multiple of 8.
bool describe_frame(const FrameLayout& frame, std::vector<std::uint8_t>& info) {
    const std::uint32_t entry_size = frame.after_allocation - frame.begin;
    if (entry_size > 0xFF || frame.allocation % 8 != 0 || frame.allocation > kLargestShortLargeAllocation)
        return false;
    std::vector<std::uint16_t> slots;
    const auto add = [&](UnwindCode unwind) {
        slots.push_back(static_cast<std::uint16_t>(unwind.code_offset | (unwind.operation_and_info << 8)));
    };
    if (frame.allocation != 0 && frame.allocation <= kLargestSmallAllocation) {
        add(unwind_code(entry_size, kAllocateSmall, frame.allocation / 8 - 1));
    } else if (frame.allocation != 0) {
        add(unwind_code(entry_size, kAllocateLarge, 0));
        slots.push_back(static_cast<std::uint16_t>(frame.allocation / 8));
    }
    for (auto push = frame.pushes.rbegin(); push != frame.pushes.rend(); ++push)
        add(unwind_code(push->end - frame.begin, kPushNonvolatile, push->reg));
    const std::size_t count = slots.size();
    if (slots.size() % 2 != 0)
        slots.push_back(0);  // the array keeps the next structure 4-aligned
    info.push_back(1);       // version 1, no flags
    info.push_back(static_cast<std::uint8_t>(entry_size));
    info.push_back(static_cast<std::uint8_t>(count));
    info.push_back(0);  // no frame register
    for (std::uint16_t slot : slots) {
        info.push_back(static_cast<std::uint8_t>(slot & 0xFF));
        info.push_back(static_cast<std::uint8_t>(slot >> 8));
    }
    return true;
}

}  // namespace

UnwindData windows_unwind_data(std::span<const FrameLayout> frames, std::uint32_t offset) {
    UnwindData data;
    for (const FrameLayout& frame : frames) {
        const auto at = static_cast<std::uint32_t>(offset + data.info.size());
        if (!describe_frame(frame, data.info))
            return {};
        data.functions.push_back({frame.begin, frame.end, at});
    }
    return data;
}

}  // namespace mipsgen
