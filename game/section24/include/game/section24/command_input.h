#pragma once
// The command buttons of the second controller: the first pressed button of a fixed order gives
// the command word the code a spoken word of the dictionary would; the word is cleared at the end
// of each tick, so a command lives for the tick it is given in.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_COMMAND_INPUT(F, ALIAS)     \
    F(velm_s24_read_pad_command, 0x801C6EC0, 0xB8) \
    F(velm_s24_clear_command, 0x801C6F78, 0x10)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_COMMAND_INPUT)

namespace game::section24 {

// The controller whose newly pressed buttons give commands.
constexpr std::uint32_t kCommandController = 1;
constexpr std::int32_t kNoCommand = -1;

}  // namespace game::section24
