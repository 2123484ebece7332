#include "next_reads.h"

#include <algorithm>
#include <bit>

namespace mipsgen {

void NextReads::prepare(std::span<const Instruction> instructions) {
    accesses_.clear();
    accesses_.reserve(instructions.size());
    for (const Instruction& instruction : instructions)
        accesses_.push_back(general_access(instruction));
}

void NextReads::look_from(std::size_t i) {
    after_ = never();
    read_here_ = 0;
    if (i >= accesses_.size())
        return;
    const GeneralAccess& here = accesses_[i];
    read_here_ = here.reads;
    // In a call's delay slot: the call reads its arguments next, and nothing after it counts.
    if (i > 0 && accesses_[i - 1].call_reads != 0) {
        for (std::uint32_t read = accesses_[i - 1].call_reads; read != 0; read &= read - 1)
            after_[std::countr_zero(read)] = 1;
        return;
    }
    std::uint32_t settled = 1;  // register 0, then each one read or written again
    // What a call reads once the delay slot at this index has run.
    std::size_t call_slot = here.call_reads != 0 ? i + 1 : 0;
    std::uint32_t call_reads = here.call_reads;
    // The straight code after i: up to a transfer's delay slot, or up to a call out.
    std::size_t end = std::min(accesses_.size(), i + 1 + kWindow);
    if (here.ends_straight_code)
        end = std::min(end, i + 2);
    for (std::size_t j = i + 1; j < end && settled != ~0u; ++j) {
        const GeneralAccess& access = accesses_[j];
        for (std::uint32_t fresh = access.reads & ~settled; fresh != 0; fresh &= fresh - 1)
            after_[std::countr_zero(fresh)] = static_cast<std::uint8_t>(j - i);
        settled |= access.reads | access.writes;
        if (j == call_slot) {
            for (std::uint32_t fresh = call_reads & ~settled; fresh != 0; fresh &= fresh - 1)
                after_[std::countr_zero(fresh)] = static_cast<std::uint8_t>(j + 1 - i);
            settled |= call_reads;
        }
        if (access.ends_straight_code)
            end = std::min(end, j + 2);
        if (access.call_reads != 0) {
            call_slot = j + 1;
            call_reads = access.call_reads;
        }
    }
}

}  // namespace mipsgen
