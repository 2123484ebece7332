// The command buttons of controller 1 and the clearing of the command word. The buttons are tried
// in a fixed order and the first one pressed decides; with none pressed the word keeps what the
// voice step stored in the same tick. B and START give no command: B is the play step's own and
// START the pause's.
#include "game/section24/command_input.h"

#include "game/section00/addresses.h"
#include "game/section24/addresses.h"
#include "recorded.h"

#include <array>

namespace s0 = game::section00;
using namespace game::section24;

namespace command_input {

struct CommandButton {
    std::uint32_t bit;
    std::int32_t code;
};
// D-pad up, down, right, left; R; C-down, C-right, C-up, C-left; A; L; Z.
constexpr std::array<CommandButton, 12> kButtons{{{0x0800, 0},
                                                  {0x0400, 1},
                                                  {0x0100, 2},
                                                  {0x0200, 3},
                                                  {0x0010, 4},
                                                  {0x0004, 9},
                                                  {0x0001, 11},
                                                  {0x0008, 12},
                                                  {0x0002, 41},
                                                  {0x8000, 15},
                                                  {0x0020, 18},
                                                  {0x2000, 19}}};

// The blocks' offsets in the routine: the first button's test, and the store of the code found.
constexpr std::uint32_t kFirstTest = 0x08;
constexpr std::uint32_t kTestSize = 12;
constexpr std::uint32_t kStore = 0xA0;

}  // namespace command_input

// For each button: andi t7, t6, bit; bne t7, zero, `store`; li v0, code (in the delay slot, so v0
// holds the last code tried when no button is pressed).
void velm_s24_read_pad_command(std::uint8_t* rdram, guest_context* ctx) {
    using namespace command_input;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_read_pad_command);
    const Gpr pressed = r.lhu(reg::t6, s0::kPadNewlyPressed + 2 * kCommandController);
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        r.at(kFirstTest + kTestSize * static_cast<std::uint32_t>(i));
        const Gpr bit = r.unreported_result(reg::t7, pressed.u32() & kButtons[i].bit);  // andi
        if (r.branch(bit.u32() != 0, kStore, [&] { r.li(reg::v0, kButtons[i].code); })) {
            r.sw(r.gpr(reg::v0), kCommandWord);
            r.ret();
            return;
        }
    }
    r.ret();
}

void velm_s24_clear_command(std::uint8_t* rdram, guest_context* ctx) {
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_clear_command);
    const Gpr none = r.li(reg::t6, kNoCommand);
    const Gpr high = r.lui(reg::at, formats::mips::high(kCommandWord));
    r.ret([&] { r.sw(none, formats::mips::low(kCommandWord), high); });
}
