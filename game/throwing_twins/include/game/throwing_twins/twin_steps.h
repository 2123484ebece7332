#pragma once
// The steps the twin throwing games of sections 27 and 29 write their recorded routines with
// (game/minigame_recording.h): one home for both sections, whose routines differ only in their
// addresses and record layouts where their code is one.

#include "formats/mips_instructions.h"
#include "game/minigame_recording.h"
#include "game/recorded_steps.h"
#include "game/section00/resource_manager.h"
#include "runtime/guest_context.h"

#include <array>
#include <cstdint>

namespace game::twin_throwing {

using game::recording::address_of;
using game::recording::block;
using game::recording::CallFlag;
using game::recording::close_frame;
using game::recording::float_constant;
using game::recording::Gpr;
using game::recording::open_frame;
using game::recording::pad_to;
using game::recording::RecordedRoutine;
using game::recording::SavedRegister;
using game::recording::sh_global;
using game::recording::Single;
using game::recording::StoreTag;
namespace mips = formats::mips;

// The object records the twins take: players' cursors from 48, thrown objects from 60.
constexpr std::int32_t kRecordSize = static_cast<std::int32_t>(game::section00::objects::kRecordSize);
constexpr std::int32_t kObjectState = static_cast<std::int32_t>(game::section00::velm_object_record::kState);
constexpr std::uint32_t kFirstCursorRecord = 48;
constexpr std::uint32_t kFirstThrownRecord = 60;

// The frame of the twins' routines that keep all four s registers: ra at 36, s3 down to s0 below.
inline constexpr SavedRegister kFourSaved[] = {
    {reg::ra, 36}, {reg::s3, 32}, {reg::s2, 28}, {reg::s1, 24}, {reg::s0, 20}};

using game::recording::jump_table;

// The computer players' steering: the stick of the player in `player` pushed by direction code
// `code` through the section's jump table (0 up a row, 1 down, 2 left a column, 3 right, 4 at
// rest), laid out from `start` (the table test), then on at `out`. A code past the table pushes
// nothing.
constexpr std::int8_t kComputerPush = 70;
constexpr std::uint32_t kDirectionCount = 5;
inline void apply_direction(RecordedRoutine& r, std::uint32_t routine, std::uint32_t start, const Gpr& player,
                            const Gpr& code, std::uint32_t table, std::uint32_t out, std::uint32_t stick_x,
                            std::uint32_t stick_y) {
    constexpr std::uint32_t kCasesAfterTest = 0x20;
    constexpr std::uint32_t kCaseSize = 0x20;
    block(r, routine, start);
    if (!jump_table(r, code, kDirectionCount, table, out, reg::t9)) {
        return;
    }
    const std::uint32_t c = code.u32();
    r.at(start + kCasesAfterTest + kCaseSize * c);
    const auto push = [&](std::uint32_t stick, std::int32_t value, bool last) {
        const Gpr high = r.lui(reg::t0, mips::high(stick));
        const Gpr at = r.let(reg::t0, high + player);
        const Gpr pushed = value == 0 ? r.gpr(reg::zero) : r.li(reg::t1, value);
        if (last) {
            r.jump(out, [&] { r.sb(pushed, mips::low(stick), at); });
        } else {
            r.sb(pushed, mips::low(stick), at);
        }
    };
    switch (c) {
        case 0:
            push(stick_y, kComputerPush, true);
            break;
        case 1:
            push(stick_y, -kComputerPush, true);
            break;
        case 2:
            push(stick_x, -kComputerPush, true);
            break;
        case 3:
            push(stick_x, kComputerPush, true);
            break;
        default:
            push(stick_y, 0, false);
            push(stick_x, 0, true);
            break;
    }
}

// The frames after the start of the results at which a winner's voice sounds, by character.
constexpr std::uint32_t kCharacterCount = 6;
constexpr std::array<std::int16_t, kCharacterCount> kVoiceDelays{8, 20, 24, 0, 6, 0};

// Where a ranking's voice-delay loop lies and what it walks: the player records from `players`
// at `stride`, the rank at `rank`, the character at +0 and the voice delay at +6.
struct VoiceDelayLoop {
    std::uint32_t routine;
    std::uint32_t start;  // offset of the loop's set-up
    std::uint32_t players;
    std::int32_t stride;
    std::int32_t rank;
    std::uint32_t table;
};

// Each winner (rank 0) gets the voice delay of its character through the section's jump table;
// a character outside the table keeps the delay it had. Leaves the stream past the loop.
inline void winner_voice_delays(RecordedRoutine& r, const VoiceDelayLoop& loop) {
    constexpr std::int32_t kCharacter = 0x00;
    constexpr std::int32_t kVoiceDelay = 0x06;
    constexpr std::uint32_t kLoopAfterSetUp = 0x0C;
    constexpr std::uint32_t kCasesAfterLoop = 0x30;
    const std::uint32_t at_loop = loop.start + kLoopAfterSetUp;
    const std::uint32_t at_cases = at_loop + kCasesAfterLoop;
    const std::uint32_t at_store = at_cases + 8 * kCharacterCount;
    const std::uint32_t at_next = at_store + 4;
    block(r, loop.routine, loop.start);
    Gpr player = address_of(r, reg::a0, loop.players);
    const Gpr end = r.let(reg::a1, player + loop.stride * 4);
    for (std::uint32_t p = 0; p < 4; ++p) {
        block(r, loop.routine, at_loop);
        const Gpr rank = r.lh(reg::t6, loop.rank, player);
        if (!r.branch(rank.u32() != 0, at_next)) {
            const Gpr character = r.lh(reg::t7, kCharacter, player);
            if (jump_table(r, character, kCharacterCount, loop.table, at_next, reg::t8)) {
                const std::uint32_t c = character.u32();
                r.at(at_cases + 8 * c);
                r.jump(at_store, [&] { r.li(reg::t9, kVoiceDelays[c]); });
                r.sh(r.gpr(reg::t9), kVoiceDelay, player);
            }
        }
        block(r, loop.routine, at_next);
        player = player + loop.stride;
        r.branch(player.u32() != end.u32(), at_loop);
    }
}

// Whether any player's throw is still in flight (word +0 of the four 8-byte throw records from
// `throws`); on one, v0 := 0 and the stream goes on at `out`. Otherwise it falls through past
// the loop. Laid out from `start`.
inline bool throw_in_flight(RecordedRoutine& r, std::uint32_t routine, std::uint32_t start, std::uint32_t throws,
                            std::uint32_t out) {
    constexpr std::int32_t kThrowSize = 8;
    const std::uint32_t at_loop = start + 0x0C;
    const std::uint32_t at_next = at_loop + 0x14;
    block(r, routine, start);
    Gpr record = address_of(r, reg::a0, throws);
    const Gpr end = r.let(reg::a1, record + kThrowSize * 4);
    for (std::uint32_t p = 0; p < 4; ++p) {
        block(r, routine, at_loop);
        const Gpr in_flight = r.lh(reg::t7, 0, record);
        if (!r.branch(in_flight.u32() == 0, at_next, [&] { record = record + kThrowSize; })) {
            r.jump(out, [&] { r.let(reg::v0, moved(r.gpr(reg::zero))); });
            return true;
        }
        block(r, routine, at_next);
        r.branch(record.u32() != end.u32(), at_loop);
    }
    return false;
}

}  // namespace game::twin_throwing
