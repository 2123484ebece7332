// The end of section 29's play, recorded (recording_steps.h): the highest score wins, equal
// scores share a place, and the board is done when every panel is turned or is a penalty.
#include "game/section29/results.h"

#include "game/section29/addresses.h"
#include "recording_steps.h"

using namespace game::section29;

namespace section29_results {

constexpr std::int32_t kPlayerSize = static_cast<std::int32_t>(velm_s29_player_record::kSize);
constexpr std::int32_t kPanelSize = static_cast<std::int32_t>(velm_s29_panel_record::kSize);
constexpr std::int32_t kBoardSize = kPanelSize * static_cast<std::int32_t>(kPanelCount);

}  // namespace section29_results

void velm_s29_panels_all_done(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section29_results;
    constexpr std::uint32_t routine = fn::velm_s29_panels_all_done;
    constexpr std::uint32_t kPanel = 0x14;
    constexpr std::uint32_t kCount = 0x28;
    constexpr std::uint32_t kNext = 0x2C;
    constexpr std::uint32_t kReturn = 0x48;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    Gpr panel = address_of(r, reg::a0, kPanels);
    const Gpr end = r.let(reg::a1, panel + kBoardSize);
    Gpr done = r.let(reg::v1, moved(r.gpr(reg::zero)));
    const Gpr turned = r.li(reg::a2, kPanelTurned);
    for (std::uint32_t i = 0; i < kPanelCount; ++i) {
        block(r, routine, kPanel);
        const Gpr state = r.lh(reg::t6, velm_s29_panel_record::kState, panel);
        Gpr value = r.gpr(reg::t7);
        if (r.branch(state.u32() == turned.u32(), kCount,
                     [&] { r.lh(reg::t7, velm_s29_panel_record::kValue, panel); }) ||
            !r.branch(value.s32() >= 0, kNext)) {
            block(r, routine, kCount);
            done = done + 1;
        }
        block(r, routine, kNext);
        panel = panel + kPanelSize;
        r.branch(panel.u32() != end.u32(), kPanel);
    }
    const Gpr all = r.li(reg::at, static_cast<std::int32_t>(kPanelCount));
    if (!r.branch(done.u32() == all.u32(), kReturn, [&] { r.li(reg::v0, 1); })) {
        r.let(reg::v0, moved(r.gpr(reg::zero)));
    }
    block(r, routine, kReturn);
    r.ret();
}

void velm_s29_mini_801C47A8(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section29_results;
    constexpr std::uint32_t routine = fn::velm_s29_mini_801C47A8;
    constexpr std::int32_t kFrame = 16;
    constexpr std::int32_t kRanks = 0;   // s16 per player on the stack
    constexpr std::int32_t kScores = 8;  // s16 per player on the stack
    constexpr std::uint32_t kCopy = 0x10;
    constexpr std::uint32_t kOuter = 0x34;
    constexpr std::uint32_t kInner = 0x3C;
    constexpr std::uint32_t kNextJ = 0x64;
    constexpr std::uint32_t kStore = 0x94;
    constexpr std::uint32_t kNotFirst = 0xA8;
    constexpr std::uint32_t kVoices = 0xD0;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);

    // Everyone first, with the scores beside the ranks.
    Gpr player = address_of(r, reg::a0, kPlayers);
    Gpr at_p = r.let(reg::t0, moved(zero));
    for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
        block(r, routine, kCopy);
        const Gpr local = r.let(reg::t1, sp + at_p);
        const Gpr score = r.lh(reg::t6, velm_s29_player_record::kScore, player);
        r.sh(zero, kRanks, local);
        r.sh(score, kScores, local);
        at_p = at_p + 2;
        const Gpr more = r.unreported_result(reg::at, at_p.s32() < 8 ? 1 : 0);  // slti at, t0, 8
        r.branch(more.u32() != 0, kCopy, [&] { player = player + kPlayerSize; });
    }

    // One place down for each other player with a strictly higher score.
    Gpr at_i = r.let(reg::t0, moved(zero));
    for (std::uint32_t i = 0; i < kPlayerCount; ++i) {
        block(r, routine, kOuter);
        Gpr at_j = r.let(reg::t2, moved(zero));
        const Gpr own = r.let(reg::t1, sp + at_i);
        for (std::uint32_t j = 0; j < kPlayerCount; ++j) {
            block(r, routine, kInner);
            const Gpr other = r.gpr(reg::t3);
            if (!r.branch(at_j.u32() == at_i.u32(), kNextJ, [&] { r.let(reg::t3, sp + at_j); })) {
                const Gpr score_i = r.lh(reg::t6, kScores, own);
                const Gpr score_j = r.lh(reg::t7, kScores, other);
                const Gpr lower = r.unreported_result(reg::at, score_i.s32() < score_j.s32() ? 1 : 0);  // slt
                if (!r.branch(lower.u32() == 0, kNextJ)) {
                    Gpr rank = r.lh(reg::t8, kRanks, own);
                    rank = rank + 1;
                    r.sh(rank, kRanks, own);
                }
            }
            block(r, routine, kNextJ);
            at_j = at_j + 2;
            const Gpr more = r.unreported_result(reg::at, at_j.s32() < 8 ? 1 : 0);  // slti at, t2, 8
            r.branch(more.u32() != 0, kInner);
        }
        at_i = at_i + 2;
        const Gpr more = r.unreported_result(reg::at, at_i.s32() < 8 ? 1 : 0);  // slti at, t0, 8
        r.branch(more.u32() != 0, kOuter);
    }

    // The ranks into the player records; anything but one first place is a shared one.
    Gpr stored = address_of(r, reg::a2, kPlayers);
    at_p = moved(zero);
    Gpr firsts = r.let(reg::v1, moved(zero));
    for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
        block(r, routine, kStore);
        const Gpr local = r.let(reg::t1, sp + at_p);
        const Gpr rank = r.lh(reg::t6, kRanks, local);
        if (!r.branch(rank.u32() != 0, kNotFirst, [&] { r.sh(rank, velm_s29_player_record::kResultRank, stored); })) {
            firsts = firsts + 1;
        }
        block(r, routine, kNotFirst);
        at_p = at_p + 2;
        const Gpr more = r.unreported_result(reg::at, at_p.s32() < 8 ? 1 : 0);  // slti at, t0, 8
        r.branch(more.u32() != 0, kStore, [&] { stored = stored + kPlayerSize; });
    }
    const Gpr one = r.li(reg::at, 1);
    if (!r.branch(firsts.u32() == one.u32(), kVoices)) {
        sh_global(r, r.li(reg::t7, 1), kTieFlag);
    }

    winner_voice_delays(
        r, {routine, kVoices, kPlayers, kPlayerSize, velm_s29_player_record::kResultRank, kVoiceDelayTable});
    r.ret([&] { r.release(kFrame); });
}

void velm_s29_game_over(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::uint32_t routine = fn::velm_s29_game_over;
    constexpr std::int32_t kFrame = 24;
    constexpr std::uint32_t kBoard = 0x20;
    constexpr std::uint32_t kReturn = 0x3C;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    const Gpr counter = r.lh(reg::t6, kPhaseCounter);
    if (!r.branch(counter.s32() > 0, kBoard)) {
        r.jump(kReturn, [&] { r.li(reg::v0, 1); });
    } else {
        r.call(fn::velm_s29_panels_all_done, velm_s29_panels_all_done, CallFlag::dropped);
        const Gpr done = r.unreported_result(reg::t7, r.gpr(reg::v0).u32() & 0xFFFFu);  // andi t7, v0, 0xffff
        const Gpr one = r.li(reg::at, 1);
        if (!r.branch(done.u32() == one.u32(), kReturn, [&] { r.li(reg::v0, 1); })) {
            r.let(reg::v0, moved(r.gpr(reg::zero)));
        }
    }
    block(r, routine, kReturn);
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kFrame); });
}

void velm_s29_play_finished(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section29_results;
    constexpr std::uint32_t routine = fn::velm_s29_play_finished;
    constexpr std::int32_t kFrame = 24;
    constexpr std::uint32_t kThrowsHeld = 0x24;
    constexpr std::uint32_t kPanelsHeld = 0x4C;
    constexpr std::uint32_t kPanel = 0x5C;
    constexpr std::uint32_t kNextPanel = 0x70;
    constexpr std::uint32_t kReturn = 0x7C;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    r.call(fn::velm_s29_game_over, velm_s29_game_over, CallFlag::kept);
    const Gpr over = r.unreported_result(reg::t6, r.gpr(reg::v0).u32() & 0xFFFFu);  // andi t6, v0, 0xffff
    [&] {
        if (!r.branch(over.u32() != 0, kThrowsHeld)) {
            r.jump(kReturn, [&] { r.let(reg::v0, moved(zero)); });
            return;
        }
        if (throw_in_flight(r, routine, kThrowsHeld, kThrows, kReturn)) {
            return;
        }
        // Only a panel still turning holds the play open.
        block(r, routine, kPanelsHeld);
        Gpr panel = address_of(r, reg::a2, kPanels);
        const Gpr end = r.let(reg::a3, panel + kBoardSize);
        const Gpr turning = r.li(reg::t0, kPanelTurning);
        for (std::uint32_t i = 0; i < kPanelCount; ++i) {
            block(r, routine, kPanel);
            const Gpr state = r.lh(reg::t8, velm_s29_panel_record::kState, panel);
            if (!r.branch(state.u32() != turning.u32(), kNextPanel, [&] { panel = panel + kPanelSize; })) {
                r.jump(kReturn, [&] { r.let(reg::v0, moved(zero)); });
                return;
            }
            block(r, routine, kNextPanel);
            r.branch(panel.u32() != end.u32(), kPanel);
        }
        r.li(reg::v0, 1);
    }();
    block(r, routine, kReturn);
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kFrame); });
}
