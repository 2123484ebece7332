// The end of section 27's play, recorded (recording_steps.h): a player wins by turning all nine
// of its panels, and among the players who did, the fewest elapsed frames win.
#include "game/section27/results.h"

#include "game/section27/addresses.h"
#include "recording_steps.h"

using namespace game::section27;

namespace section27_results {

constexpr std::int32_t kPlayerSize = static_cast<std::int32_t>(velm_s27_player_record::kSize);
constexpr std::int32_t kPanelSize = static_cast<std::int32_t>(velm_s27_panel_record::kSize);
constexpr std::int32_t kPanelBlock = static_cast<std::int32_t>(kPanelBlockSize);

}  // namespace section27_results

void velm_s27_mini_801C4070(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section27_results;
    constexpr std::uint32_t routine = fn::velm_s27_mini_801C4070;
    constexpr std::uint32_t kFinished = 0x10;
    constexpr std::uint32_t kRankStored = 0x20;
    constexpr std::uint32_t kOuter = 0x3C;
    constexpr std::uint32_t kInner = 0x44;
    constexpr std::uint32_t kNextJ = 0x6C;
    constexpr std::uint32_t kCount = 0x90;
    constexpr std::uint32_t kCounted = 0xA0;
    constexpr std::uint32_t kVoices = 0xBC;
    constexpr std::int32_t kRank = velm_s27_player_record::kResultRank;
    constexpr std::int32_t kElapsed = velm_s27_player_record::kElapsed;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);

    // Rank 0 for every player who turned all nine panels.
    Gpr player = address_of(r, reg::v1, kPlayers);
    const Gpr nine = r.li(reg::a0, static_cast<std::int32_t>(kPanelsPerPlayer));
    const Gpr end = r.let(reg::a1, player + kPlayerSize * 4);
    for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
        block(r, routine, kFinished);
        const Gpr won = r.lh(reg::t6, velm_s27_player_record::kPanelsWon, player);
        Gpr rank = r.gpr(reg::t7);
        if (!r.branch(won.u32() != nine.u32(), kRankStored, [&] { r.li(reg::t7, 1); })) {
            rank = moved(zero);
        }
        block(r, routine, kRankStored);
        r.sh(rank, kRank, player);
        player = player + kPlayerSize;
        r.branch(player.u32() != end.u32(), kFinished);
    }

    // Among them, a finisher with fewer frames puts every slower finisher to rank 1, in place.
    Gpr i = address_of(r, reg::t0, kPlayers);
    const Gpr one = r.li(reg::t3, 1);
    for (std::uint32_t a = 0; a < kPlayerCount; ++a) {
        block(r, routine, kOuter);
        Gpr j = address_of(r, reg::t1, kPlayers);
        for (std::uint32_t b = 0; b < kPlayerCount; ++b) {
            block(r, routine, kInner);
            const Gpr rank_i = r.lh(reg::t6, kRank, i);
            Gpr rank_j = r.gpr(reg::t7);
            Gpr elapsed_i = r.gpr(reg::t8);
            if (!r.branch(rank_i.u32() != 0, kNextJ, [&] { r.lh(reg::t7, kRank, j); }) &&
                !r.branch(rank_j.u32() != 0, kNextJ, [&] { r.lh(reg::t8, kElapsed, i); })) {
                const Gpr elapsed_j = r.lh(reg::t9, kElapsed, j);
                const Gpr faster = r.unreported_result(reg::at, elapsed_i.s32() < elapsed_j.s32() ? 1 : 0);  // slt
                if (!r.branch(faster.u32() == 0, kNextJ)) {
                    r.sh(one, kRank, j);
                }
            }
            block(r, routine, kNextJ);
            j = j + kPlayerSize;
            r.branch(j.u32() != end.u32(), kInner);
        }
        i = i + kPlayerSize;
        r.branch(i.u32() != end.u32(), kOuter);
    }

    // Two or more winners share first place.
    Gpr counted = address_of(r, reg::a2, kPlayers);
    Gpr winners = r.let(reg::v0, moved(zero));
    for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
        block(r, routine, kCount);
        const Gpr rank = r.lh(reg::t6, kRank, counted);
        if (!r.branch(rank.u32() != 0, kCounted, [&] { counted = counted + kPlayerSize; })) {
            winners = winners + 1;
        }
        block(r, routine, kCounted);
        r.branch(counted.u32() != end.u32(), kCount);
    }
    const Gpr alone = r.unreported_result(reg::at, winners.s32() < 2 ? 1 : 0);  // slti at, v0, 2
    if (!r.branch(alone.u32() != 0, kVoices)) {
        sh_global(r, one, kTieFlag);
    }

    winner_voice_delays(r, {routine, kVoices, kPlayers, kPlayerSize, kRank, kVoiceDelayTable});
    r.ret();
}

void velm_s27_game_over(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section27_results;
    constexpr std::uint32_t routine = fn::velm_s27_game_over;
    constexpr std::uint32_t kBoard = 0x18;
    constexpr std::uint32_t kPlayer = 0x2C;
    constexpr std::uint32_t kPanel = 0x34;
    constexpr std::uint32_t kCounted = 0x44;
    constexpr std::uint32_t kNextPlayer = 0x5C;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr counter = r.lh(reg::t6, kPhaseCounter);
    if (!r.branch(counter.s32() > 0, kBoard)) {
        r.ret([&] { r.li(reg::v0, 1); });
        return;
    }
    Gpr panel = address_of(r, reg::a0, kPanels);
    const Gpr turned_over = r.li(reg::a2, kPanelTurnedOver);
    const Gpr all = r.li(reg::a3, static_cast<std::int32_t>(kPanelsPerPlayer));
    Gpr player = r.let(reg::v1, moved(zero));
    for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
        block(r, routine, kPlayer);
        Gpr count = r.let(reg::a1, moved(zero));
        const Gpr block_end = r.let(reg::t2, panel + kPanelBlock);
        for (std::uint32_t i = 0; i < kPanelsPerPlayer; ++i) {
            block(r, routine, kPanel);
            const Gpr state = r.lh(reg::t1, velm_s27_panel_record::kState, panel);
            if (!r.branch(state.u32() != turned_over.u32(), kCounted, [&] { panel = panel + kPanelSize; })) {
                count = count + 1;
            }
            block(r, routine, kCounted);
            r.branch(panel.u32() != block_end.u32(), kPanel);
        }
        if (!r.branch(count.u32() != all.u32(), kNextPlayer, [&] { player = player + 1; })) {
            r.ret([&] { r.li(reg::v0, 1); });
            return;
        }
        block(r, routine, kNextPlayer);
        const Gpr more = r.unreported_result(reg::at, player.s32() < 4 ? 1 : 0);  // slti at, v1, 4
        r.branch(more.u32() != 0, kPlayer);
    }
    r.ret([&] { r.let(reg::v0, moved(zero)); });
}

void velm_s27_play_finished(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section27_results;
    constexpr std::uint32_t routine = fn::velm_s27_play_finished;
    constexpr std::int32_t kFrame = 24;
    constexpr std::uint32_t kThrowsHeld = 0x24;
    constexpr std::uint32_t kPanelsHeld = 0x4C;
    constexpr std::uint32_t kPanel = 0x58;
    constexpr std::uint32_t kNextPanel = 0x74;
    constexpr std::uint32_t kReturn = 0x80;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    r.call(fn::velm_s27_game_over, velm_s27_game_over, CallFlag::dropped);
    const Gpr over = r.unreported_result(reg::t6, r.gpr(reg::v0).u32() & 0xFFFFu);  // andi t6, v0, 0xffff
    [&] {
        if (!r.branch(over.u32() != 0, kThrowsHeld)) {
            r.jump(kReturn, [&] { r.let(reg::v0, moved(zero)); });
            return;
        }
        if (throw_in_flight(r, routine, kThrowsHeld, kThrows, kReturn)) {
            return;
        }
        // A panel swinging back or turning over holds the play open: its state less 1, unsigned,
        // below 2.
        block(r, routine, kPanelsHeld);
        Gpr panel = address_of(r, reg::a2, kPanels);
        const Gpr end = r.let(reg::a3, panel + kPanelBlock * 4);
        for (std::uint32_t k = 0; k < kPlayerCount * kPanelsPerPlayer; ++k) {
            block(r, routine, kPanel);
            const Gpr state = r.lhu(reg::t8, velm_s27_panel_record::kState, panel);
            const Gpr less_one = r.let(reg::t9, state - 1);
            const Gpr moving = r.unreported_result(reg::at, less_one.u32() < 2 ? 1 : 0);  // sltiu at, t9, 2
            if (!r.branch(moving.u32() == 0, kNextPanel, [&] { panel = panel + kPanelSize; })) {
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
