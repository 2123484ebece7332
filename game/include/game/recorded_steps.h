#pragma once
// The small steps every minigame's recorded routines are written with, on the recording layer
// (game/minigame_recording.h): the padding up to a known instruction, an address or a float
// constant built as the compiler builds one, a halfword global's store, and the stack frame with
// its saved registers. A section adds only the steps its own code has.

#include "game/minigame_recording.h"

#include <bit>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace game::recording {

// Nops up to an instruction the recorder knows by its address; a stream that already runs past
// it is a layout fault.
inline void pad_to(RecordedRoutine& r, std::uint32_t routine, std::uint32_t offset) {
    while (r.address() < routine + offset) {
        r.nop();
    }
    block(r, routine, offset);
}

// A register holding the address of a variable or table: lui rt, high; addiu rt, rt, low.
inline Gpr address_of(RecordedRoutine& r, unsigned rt, std::uint32_t address) {
    const Gpr high = r.lui(rt, mips::high(address));
    return r.let(rt, high + mips::low(address));
}

// A halfword global stored through at: lui at, high; sh value, low(at).
inline void sh_global(RecordedRoutine& r, const Gpr& value, std::uint32_t global) {
    r.sh(value, mips::low(global), r.lui(reg::at, mips::high(global)));
}

// A float constant as the compiler builds one: its bits into at (lui, and ori where the low half
// is not zero), then mtc1 at, f<fs>; so no reported word just before may write at. The register
// comes first, as in every step of the layer; the value must be a float and the register an
// integer, so that a call with the two swapped does not compile into a constant of the wrong
// register holding the register's number.
template <std::integral Register, std::same_as<float> Value>
Single float_constant(RecordedRoutine& r, Register fs, Value value) {
    return r.mtc1(r.li(reg::at, std::bit_cast<std::int32_t>(value)), static_cast<unsigned>(fs));
}

// A routine the recorded code calls directly: its guest address and its host function.
struct RecordedCallee {
    std::uint32_t address;
    guest_func function;
};

// The whole-screen fade to white a minigame's leave opens with: the fade's rectangle, the screen
// from (0, 0) to 320 x 240 (set_rect, its height in the delay slot), then white at `step` levels a
// tick (set_colour, the step in the delay slot). The leaves schedule the fade's start differently,
// so it stays theirs.
inline void fade_to_white(RecordedRoutine& r, RecordedCallee set_rect, RecordedCallee set_colour, std::int32_t step) {
    constexpr std::int32_t kScreenWidth = 320;
    constexpr std::int32_t kScreenHeight = 240;
    constexpr std::int32_t kWhite = 255;
    const Gpr zero = r.gpr(reg::zero);
    r.let(reg::a0, moved(zero));
    r.let(reg::a1, moved(zero));
    r.li(reg::a2, kScreenWidth);
    r.call(set_rect.address, set_rect.function, CallFlag::dropped, [&] { r.li(reg::a3, kScreenHeight); });
    r.li(reg::a0, kWhite);
    r.li(reg::a1, kWhite);
    r.li(reg::a2, kWhite);
    r.call(set_colour.address, set_colour.function, CallFlag::dropped, [&] { r.li(reg::a3, step); });
}

// A routine's stack frame and the registers it keeps there, each at its offset, in the order the
// routine saves and reloads them.
struct SavedRegister {
    unsigned number;
    std::int32_t offset;
};
using SavedRegisters = std::initializer_list<SavedRegister>;

// addiu sp, sp, -size, then the saves.
inline void open_frame(RecordedRoutine& r, std::int32_t size, std::span<const SavedRegister> saved) {
    r.frame(size);
    for (const SavedRegister& s : saved) {
        r.save(s.number, s.offset);
    }
}
inline void reload_all(RecordedRoutine& r, std::span<const SavedRegister> saved) {
    for (const SavedRegister& s : saved) {
        r.reload(s.number, s.offset);
    }
}
// The reloads, then jr ra with the frame's release in its delay slot.
inline void close_frame(RecordedRoutine& r, std::int32_t size, std::span<const SavedRegister> saved) {
    reload_all(r, saved);
    r.ret([&] { r.release(size); });
}

}  // namespace game::recording
