#pragma once
// One 8-byte display-list command as the game writes it: two 32-bit words, opcode in the top byte of
// the first. The handlers read its fields through the named views of formats/display_list.h.

#include "formats/display_list.h"

#include <cstdint>

namespace Prism {

struct DisplayListCommand {
    std::uint32_t w0 = 0;
    std::uint32_t w1 = 0;

    std::uint8_t opcode() const { return static_cast<std::uint8_t>(formats::gbi::Opcode::of(*this)); }
};

constexpr std::uint32_t kCommandBytes = 8;

// Where the interpreter stands in a display list: the physical guest address of the command being
// run. A handler may move it (call, branch, return) or deactivate it (end of processing); the
// dispatcher then advances it by one command.
struct DisplayListCursor {
    std::uint32_t address = 0;
    bool active = false;

    void end() { active = false; }
    // Positions the cursor so that the dispatcher's advance lands on `target`.
    void jumpTo(std::uint32_t target) { address = target - kCommandBytes; }
};

}  // namespace Prism
