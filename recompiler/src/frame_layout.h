#pragma once
// What each generated function's entry and exits do to the stack, instruction by instruction, as
// offsets from the start of the code they were placed with. The host's unwinder is told this, so
// an exception thrown below a generated function passes through its frame to a handler above.

#include <cstdint>
#include <vector>

#include "call_convention.h"

namespace mipsgen {

struct FrameLayout {
    struct Push {
        std::uint32_t end;  // the first byte after the push
        kit::RegisterId reg;
    };
    // One return: the stack adjustment undone, the saved registers popped in reverse push order,
    // then the return.
    struct Exit {
        std::uint32_t after_release;  // its start when the entry adjusted nothing
        std::vector<std::uint32_t> after_pops;
        std::uint32_t after_return;
    };

    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    std::vector<Push> pushes;
    std::uint32_t allocation = 0;        // bytes the entry took off the stack after its pushes
    std::uint32_t after_allocation = 0;  // the end of the entry: after the adjustment, or the last push
    std::vector<Exit> exits;
};

}  // namespace mipsgen
