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
    overwritten_ = 0;
    if (i >= accesses_.size())
        return;
    const GeneralAccess& here = accesses_[i];
    read_here_ = here.reads;
    std::uint32_t settled = 1;  // register 0, then each one read or written again
    // Overwrites count only along code that surely runs next: not after a delay slot, whose transfer
    // may go elsewhere, nor from a call out or a transfer on, nor in a delay slot, which a likely
    // branch may skip.
    bool overwrites = !here.ends_straight_code && (i == 0 || !accesses_[i - 1].ends_straight_code);
    // The straight code after i: up to a transfer's delay slot, or up to a call out.
    std::size_t end = std::min(accesses_.size(), i + 1 + kWindow);
    if (here.ends_straight_code)
        end = std::min(end, i + 2);
    for (std::size_t j = i + 1; j < end && settled != ~0u; ++j) {
        const GeneralAccess& access = accesses_[j];
        for (std::uint32_t fresh = access.reads & ~settled; fresh != 0; fresh &= fresh - 1)
            after_[std::countr_zero(fresh)] = static_cast<std::uint8_t>(j - i);
        overwrites = overwrites && !access.ends_straight_code;
        if (overwrites)
            overwritten_ |= access.writes & ~settled & ~access.reads;
        settled |= access.reads | access.writes;
        if (access.ends_straight_code)
            end = std::min(end, j + 2);
    }
    // i itself may read its operands after a copy of one gives its home up.
    overwritten_ &= ~here.reads;
}

}  // namespace mipsgen
