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
    std::uint32_t settled = 1;  // register 0, then each one read or written again
    // The straight code after i: up to a transfer's delay slot, or up to a call out.
    std::size_t end = std::min(accesses_.size(), i + 1 + kWindow);
    if (here.ends_straight_code)
        end = std::min(end, i + 2);
    for (std::size_t j = i + 1; j < end && settled != ~0u; ++j) {
        const GeneralAccess& access = accesses_[j];
        for (std::uint32_t fresh = access.reads & ~settled; fresh != 0; fresh &= fresh - 1)
            after_[std::countr_zero(fresh)] = static_cast<std::uint8_t>(j - i);
        settled |= access.reads | access.writes;
        if (access.ends_straight_code)
            end = std::min(end, j + 2);
    }
}

}  // namespace mipsgen
