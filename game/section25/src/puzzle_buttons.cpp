// The button step of play and the computer's A. The button word holds the buttons held since the
// last tick, so a held A acts again as soon as a slide has ended and a held B slides the last tile
// back and forth.
#include "game/section25/puzzle_buttons.h"

#include "game/section00/addresses.h"
#include "game/section00/sound_interface.h"
#include "game/section25/addresses.h"
#include "game/section25/puzzle_grid.h"
#include "osemu/os_records.h"
#include "recording_steps.h"

using namespace game::section25;

namespace puzzle_buttons {

using Player = velm_s25_player;
namespace s0 = game::section00;

constexpr std::int32_t kSlideSound = 225;
constexpr std::int32_t kRestart = 1;
constexpr std::int32_t kLevel = 255;
constexpr std::int32_t kNoSlot = -1;

}  // namespace puzzle_buttons

// A cursor that glides never presses; the replaying computer presses only on the top of its move
// stack and takes that entry off, never below an empty stack.
void velm_s25_computer_press(std::uint8_t* rdram, guest_context* ctx) {
    using namespace puzzle_buttons;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s25_computer_press);
    constexpr std::uint32_t kResting = 0x48;
    constexpr std::uint32_t kCompare = 0x78;
    constexpr std::uint32_t kPress = 0xBC;
    constexpr std::uint32_t kReturn = 0xC8;
    const Gpr zero = r.gpr(reg::zero);
    r.let(reg::a0, r.gpr(reg::a0) << 16);
    const Gpr n = r.let(reg::a0, r.gpr(reg::a0) >> 16);
    const Gpr stride = r.li(reg::t8, static_cast<std::int32_t>(Player::kSize));
    r.unreported([] {});                                                      // multu
    const Gpr offset = r.unreported_result(reg::t6, n.u32() * stride.u32());  // mflo
    r.let(reg::t7, r.lui(reg::t7, mips::high(kPlayers)) + mips::low(kPlayers));
    const Gpr record = r.let(reg::t6, r.gpr(reg::t7) + offset);
    const Gpr pad = r.let(reg::t8, n << 1);
    const Gpr word = r.let(reg::t9, r.lui(reg::t9, mips::high(s0::kPadHeld)) + pad);
    const std::int32_t held = mips::low(s0::kPadHeld);

    const Gpr travel = r.lh(reg::t0, Player::kCursorTravel, record);
    if (!r.branch(travel.u32() == 0, kResting)) {
        const Gpr buttons = r.lhu(reg::t1, held, word);
        const Gpr released = r.unreported_result(reg::t2, buttons.u32() & ~osemu::kContButtonA & 0xFFFF);
        r.ret([&] { r.sh(released, held, word); });
        return;
    }
    const Gpr variant = r.lh(reg::t3, Player::kReplays, record);
    const Gpr replays = r.li(reg::at, 1);
    if (!r.branch(variant.u32() != replays.u32(), kPress)) {
        Gpr depth = r.lh(reg::t4, Player::kStackDepth, record);
        const Gpr top = r.let(reg::t5, moved(zero));
        // An empty stack (or a depth past its room) counts as tile 0 on top.
        bool no_entry = r.branch(depth.s32() <= 0, kCompare,
                                 [&] { r.unreported_result(reg::at, depth.s32() < kMoveStackRoom + 1 ? 1 : 0); });
        if (!no_entry) {
            no_entry = r.branch(r.gpr(reg::at).u32() == 0, kCompare, [&] { r.let(reg::t7, depth << 1); });
        }
        if (!no_entry) {
            const Gpr entry = r.let(reg::t7, record + r.gpr(reg::t7));
            r.lh(reg::t5, Player::kStack - 2, entry);
        }
        r.at(kCompare);
        const Gpr column = r.lh(reg::t8, Player::kCursorColumn, record);
        const Gpr row = r.lh(reg::t0, Player::kCursorRow, record);
        const Gpr cell = cell_address(r, reg::t1, reg::t2, record, column, row);
        const Gpr under = r.lh(reg::t3, Player::kGrid, cell);
        if (r.branch(top.u32() != under.u32(), kReturn)) {
            r.ret();
            return;
        }
        if (!r.branch(depth.s32() <= 0, kPress)) {
            r.unreported_result(reg::at, depth.s32() < kMoveStackRoom + 1 ? 1 : 0);
            const bool past_room = r.gpr(reg::at).u32() == 0;
            r.branch(past_room, kPress, [&] { depth = depth - 1; });
            if (!past_room) {
                r.sh(depth, Player::kStackDepth, record);
            }
        }
    }
    r.at(kPress);
    const Gpr buttons = r.lhu(reg::t1, held, word);
    const Gpr pressed = r.unreported_result(reg::t2, buttons.u32() | osemu::kContButtonA);
    r.sh(pressed, held, word);
    r.ret();
}

void velm_s25_player_buttons(std::uint8_t* rdram, guest_context* ctx) {
    using namespace puzzle_buttons;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s25_player_buttons);
    constexpr std::int32_t kFrame = 32;
    constexpr std::uint32_t kRead = 0x64;
    constexpr std::uint32_t kAFlag = 0xE8;
    constexpr std::uint32_t kNotA = 0xF4;
    constexpr std::uint32_t kReturn = 0x130;
    const SavedRegisters saved = {{reg::ra, 28}, {reg::s2, 24}, {reg::s1, 20}, {reg::s0, 16}};
    open_frame(r, kFrame, saved);
    r.let(reg::s1, r.gpr(reg::a0) << 16);
    const Gpr n = r.let(reg::s1, r.gpr(reg::s1) >> 16);
    const Gpr record = r.let(reg::s0, moved(r.gpr(reg::a1)));

    const auto slide = [&](const Gpr& tile) {
        r.let(reg::a0, moved(record));
        r.call(fn::velm_s25_tile_can_slide, velm_s25_tile_can_slide, CallFlag::kept,
               [&] { r.let(reg::a1, moved(tile)); });
        return r.gpr(reg::v0).u32() != 0;
    };
    const auto slide_now = [&](const Gpr& tile) {
        r.let(reg::a0, moved(record));
        r.let(reg::a1, moved(tile));
        r.jal(fn::velm_s25_slide_tile, velm_s25_slide_tile, [&] { r.li(reg::a2, kSlideStep); });
    };

    bool out = false;
    const Gpr phase = r.lw(reg::t6, kPhase);
    const Gpr play = r.li(reg::at, kPhasePlay);
    out = r.branch(phase.u32() != play.u32(), kReturn);
    if (!out) {
        const Gpr sliding = r.lh(reg::t7, Player::kSlideLeft, record);
        out = r.branch(sliding.u32() != 0, kReturn);
    }
    if (!out) {
        const Gpr solved = r.lh(reg::t8, Player::kSolved, record);
        const Gpr one = r.li(reg::at, 1);
        out = r.branch(solved.u32() == one.u32(), kReturn);
    }
    if (!out) {
        const Gpr computer = r.lh(reg::t9, Player::kComputer, record);
        if (!r.branch(computer.u32() == 0, kRead)) {
            r.jal(fn::velm_s25_computer_press, velm_s25_computer_press, [&] { r.let(reg::a0, moved(n)); });
        }
        r.at(kRead);
        r.call_hook(fn::velm_s25_computer_press, CallFlag::kept);
        const Gpr pad = r.let(reg::t0, n << 1);
        const Gpr word = r.let(reg::t1, r.lui(reg::t1, mips::high(s0::kPadHeld)) + pad);
        const Gpr buttons = r.lhu(reg::t1, mips::low(s0::kPadHeld), word);
        const Gpr a = r.unreported_result(reg::t2, buttons.u32() & osemu::kContButtonA);
        Gpr b = r.gpr(reg::t3);
        if (!r.branch(a.u32() == 0, kNotA,
                      [&] { r.unreported_result(reg::t3, buttons.u32() & osemu::kContButtonB); })) {
            const Gpr column = r.lh(reg::t4, Player::kCursorColumn, record);
            const Gpr row = r.lh(reg::t5, Player::kCursorRow, record);
            const Gpr cell = cell_address(r, reg::t6, reg::t7, record, column, row);
            const Gpr tile = r.lh(reg::s2, Player::kGrid, cell);
            if (!r.branch(!slide(tile), kAFlag)) {
                slide_now(tile);
                r.call_hook(fn::velm_s25_slide_tile, CallFlag::kept);
                r.li(reg::a0, kSlideSound);
                r.call(s0::fn::velm_sound_play_effect, velm_sound_play_effect, CallFlag::dropped,
                       [&] { r.li(reg::a1, kRestart); });
                const Gpr slot = r.gpr(reg::v0);
                const Gpr none = r.li(reg::at, kNoSlot);
                if (!r.branch(slot.u32() == none.u32(), kAFlag, [&] { r.let(reg::a0, moved(slot)); })) {
                    r.jal(s0::fn::velm_sound_set_channel_param, velm_sound_set_channel_param,
                          [&] { r.li(reg::a1, kLevel); });
                }
            }
            // A counts whether or not a tile could slide.
            r.at(kAFlag);
            r.call_hook(s0::fn::velm_sound_set_channel_param, CallFlag::dropped);
            const Gpr set = r.li(reg::t8, 1);
            r.jump(kReturn, [&] { r.sh(set, Player::kAFlag, record); });
        } else {
            r.at(kNotA);
            bool back = !r.branch(b.u32() == 0, kReturn);
            if (back) {
                const Gpr computer_again = r.lh(reg::t9, Player::kComputer, record);
                back = !r.branch(computer_again.u32() != 0, kReturn);
            }
            if (back) {
                const Gpr last = r.lh(reg::s2, Player::kLastMoved, record);
                if (!r.branch(!slide(last), kReturn)) {
                    slide_now(last);
                }
            }
        }
    }
    r.at(kReturn);
    r.call_hook(fn::velm_s25_slide_tile, CallFlag::kept);
    close_frame(r, kFrame, saved);
}
