// The session start and the pause machine: which player's presses count, what each press in the
// menu and the confirmation does, the sounds and the cursors, and the recorder's call hooks.
#include "game/section20/minigame_pause.h"
#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section20/addresses.h"
#include "section20_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace minigame_pause_test {

using namespace game::section20;
namespace s0 = game::section00;
using section20_test::Section20Test;

using namespace section20_test::buttons;

struct PauseState {
    std::int32_t paused;
    std::int32_t player;
    std::int32_t option;
    std::int32_t quit_option;
    std::int32_t result;
    std::int32_t tick;
    bool operator==(const PauseState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PauseState& s) {
    return out << "{paused " << s.paused << ", player " << s.player << ", option " << s.option << ", quit "
               << s.quit_option << ", result " << s.result << ", tick " << s.tick << "}";
}

struct PauseCase {
    const char* name;
    PauseState before;
    std::uint32_t controller;
    std::uint16_t buttons;
    std::uint16_t stick;
    std::int32_t returned;
    PauseState after;
    std::int32_t effect;
};

class PauseMachine : public Section20Test, public ::testing::WithParamInterface<PauseCase> {
protected:
    void set_state(const PauseState& s) const {
        mem.set_s32(kPaused, s.paused);
        mem.set_s32(kPausePlayer, s.player);
        mem.set_s32(kPauseOption, s.option);
        mem.set_s32(kQuitOption, s.quit_option);
        mem.set_s32(kPauseResult, s.result);
        mem.set_s32(kCursorTick, s.tick);
    }
    PauseState state() const {
        return {mem.s32(kPaused),     mem.s32(kPausePlayer), mem.s32(kPauseOption),
                mem.s32(kQuitOption), mem.s32(kPauseResult), mem.s32(kCursorTick)};
    }
    // The other controllers press everything, so a read of the wrong one shows.
    void press(std::uint32_t controller, std::uint16_t buttons, std::uint16_t stick) const {
        for (std::uint32_t n = 0; n < 4; ++n) {
            const bool own = n == controller;
            mem.set_u16(s0::kPadNewlyPressed + 2 * n, own ? buttons : kA | kB | kStart);
            mem.set_u16(s0::kPadStickNewlyEntered + 2 * n, own ? stick : kUp | kDown | kLeft | kRight);
        }
    }
};

TEST_P(PauseMachine, GivesTheResultTheStateAndTheSoundOfItsRow) {
    const PauseCase& c = GetParam();
    set_state(c.before);
    press(c.controller, c.buttons, c.stick);
    EXPECT_EQ(call(velm_minigame_pause_check, {c.controller}).s_v0(), c.returned);
    EXPECT_EQ(state(), c.after);
    EXPECT_EQ(last_effect(), c.effect);
}

constexpr std::int32_t kNone = section20_test::kNoEffect;

// {paused, player, option, quit option, result, tick}
INSTANTIATE_TEST_SUITE_P(
    Rows, PauseMachine,
    ::testing::Values(
        PauseCase{"StartPauses", {0, 0, 1, 0, 0, 5}, 2, kStart, 0, 1, {1, 2, 0, 0, 0, 5}, 226},
        PauseCase{"OtherButtonsWhileRunning", {0, 0, 1, 0, 0, 5}, 1, kA | kB, kUp, 0, {0, 0, 1, 0, 0, 5}, kNone},
        PauseCase{"OtherPlayersStartWhilePaused", {1, 0, 1, 0, 0, 5}, 1, kStart, 0, 0, {1, 0, 1, 0, 0, 5}, kNone},
        PauseCase{"OtherPlayersAWhilePaused", {1, 3, 1, 0, 1, 5}, 0, kA, kUp, 0, {1, 3, 1, 0, 1, 5}, kNone},
        PauseCase{"StartResumesFromTheMenu", {1, 1, 1, 0, 0, 5}, 1, kStart, 0, 1, {0, 0, 1, 0, 0, 5}, kNone},
        PauseCase{"StartIgnoredInTheConfirmation", {1, 1, 1, 0, 1, 5}, 1, kStart, 0, 1, {1, 1, 1, 0, 1, 6}, kNone},
        PauseCase{"AOnContinueResumes", {1, 2, 0, 0, 0, 17}, 2, kA, 0, 1, {0, 0, 0, 0, 0, 0}, kNone},
        PauseCase{"AOnQuitOpensTheConfirmation", {1, 2, 1, 0, 0, 4}, 2, kA, 0, 1, {1, 2, 1, 0, 1, 5}, 226},
        PauseCase{"AOnAnotherOptionDoesNothing", {1, 2, 5, 0, 0, 4}, 2, kA, 0, 1, {1, 2, 5, 0, 0, 5}, kNone},
        PauseCase{"AWinsOverB", {1, 2, 1, 0, 0, 4}, 2, kA | kB, 0, 1, {1, 2, 1, 0, 1, 5}, 226},
        PauseCase{"BResumes", {1, 2, 1, 0, 0, 4}, 2, kB, kUp, 1, {0, 0, 1, 0, 0, 5}, kNone},
        PauseCase{"UpFromContinueWraps", {1, 0, 0, 1, 0, 0}, 0, 0, kUp, 1, {1, 0, 1, 1, 0, 1}, 225},
        PauseCase{"UpFromQuit", {1, 0, 1, 1, 0, 0}, 0, 0, kUp, 1, {1, 0, 0, 1, 0, 1}, 225},
        PauseCase{"DownFromQuitWraps", {1, 0, 1, 1, 0, 0}, 0, 0, kDown, 1, {1, 0, 0, 1, 0, 1}, 225},
        PauseCase{"DownFromContinue", {1, 0, 0, 1, 0, 0}, 0, 0, kDown, 1, {1, 0, 1, 1, 0, 1}, 225},
        PauseCase{"SidewaysInTheMenuOnlyTicks", {1, 0, 0, 1, 0, 0}, 0, 0, kLeft | kRight, 1, {1, 0, 0, 1, 0, 1}, kNone},
        PauseCase{"AOnConfirmQuits", {1, 3, 1, 0, 1, 2}, 3, kA, 0, 2, {1, 3, 1, 0, 2, 3}, 227},
        PauseCase{"AOnBackReturnsToTheMenu", {1, 3, 1, 1, 1, 2}, 3, kA, 0, 1, {1, 3, 1, 1, 0, 3}, 228},
        PauseCase{"BReturnsToTheMenu", {1, 3, 1, 0, 1, 2}, 3, kB, kRight, 1, {1, 3, 1, 0, 0, 3}, 228},
        PauseCase{"RightFromConfirmWraps", {1, 3, 1, 0, 1, 2}, 3, 0, kRight, 1, {1, 3, 1, 1, 1, 3}, 225},
        PauseCase{"RightFromBack", {1, 3, 1, 1, 1, 2}, 3, 0, kRight, 1, {1, 3, 1, 0, 1, 3}, 225},
        PauseCase{"LeftFromBackWraps", {1, 3, 1, 1, 1, 2}, 3, 0, kLeft, 1, {1, 3, 1, 0, 1, 3}, 225},
        PauseCase{"UpInTheConfirmationOnlyTicks", {1, 3, 1, 1, 1, 2}, 3, 0, kUp | kDown, 1, {1, 3, 1, 1, 1, 3}, kNone},
        PauseCase{"QuitStaysQuit", {1, 3, 1, 0, 2, 2}, 3, 0, 0, 2, {1, 3, 1, 0, 2, 3}, kNone}),
    [](const ::testing::TestParamInfo<PauseCase>& info) { return info.param.name; });

TEST_F(PauseMachine, TheMenusReadThePausingControllerAsTheCurrentOne) {
    set_state({1, 2, 0, 1, 0, 0});
    press(2, 0, kDown);
    call(velm_minigame_pause_check, {2});
    EXPECT_EQ(mem.u16(s0::kCurrentPadIndex), 2);
    EXPECT_EQ(mem.u16(s0::kCurrentPadStickNewlyEntered), kDown);
}

TEST_F(PauseMachine, IsPausedAnswersThePausedWord) {
    for (const std::int32_t paused : {0, 1}) {
        mem.set_s32(kPaused, paused);
        EXPECT_EQ(call(velm_minigame_is_paused).s_v0(), paused);
    }
}

TEST_F(PauseMachine, ACycleThroughTheConfirmationKeepsTheQuitCursorForTheNextPause) {
    set_state({0, 0, 0, 1, 0, 0});
    const std::vector<std::pair<std::uint16_t, std::uint16_t>> presses = {
        {kStart, 0}, {0, kDown}, {kA, 0}, {0, kLeft}, {kB, 0}, {kB, 0}, {kStart, 0}, {0, kDown}, {kA, 0}};
    for (const auto& [buttons, stick] : presses) {
        press(0, buttons, stick);
        call(velm_minigame_pause_check, {0});
    }
    // Left the first confirmation with B while on confirm (0): the second one opens there.
    EXPECT_EQ(state(), (PauseState{1, 0, 1, 0, 1, 7}));
}

class SessionStart : public Section20Test {};

TEST_F(SessionStart, ResetsThePauseStateAndKeepsEachPicturesRecordTexelsAndPalette) {
    struct Loaded {
        std::uint32_t item;
        std::uint32_t asset;
        PictureWords words;
    };
    const Loaded pictures[] = {{2677, 11, kPauseTitle},
                               {2669, 12, kPauseContinueLine},
                               {2670, 13, kPauseQuitLine},
                               {2681, 14, kQuitChoiceConfirm},
                               {2682, 15, kQuitChoiceBack}};
    for (const Loaded& p : pictures) {
        plant_picture(p.asset, p.item);
    }
    for (std::uint32_t k = 0; k < 5; ++k) {
        plant_picture(20 + k, 3124 + k);
    }
    for (std::uint32_t k = 0; k < 4; ++k) {
        plant_picture(30 + k, 2560 + k);
    }
    mem.set_s32(kPaused, 1);
    mem.set_s32(kPausePlayer, 3);
    mem.set_s32(kPauseOption, 1);
    mem.set_s32(kQuitOption, 0);
    mem.set_s32(kPauseResult, 2);
    mem.set_s32(kCursorTick, 9);

    call(velm_minigame_session_start);

    EXPECT_EQ(mem.s32(kPaused), 0);
    EXPECT_EQ(mem.s32(kPausePlayer), 0);
    EXPECT_EQ(mem.s32(kPauseOption), 0);
    EXPECT_EQ(mem.s32(kQuitOption), 1);
    EXPECT_EQ(mem.s32(kPauseResult), 0);
    EXPECT_EQ(mem.s32(kCursorTick), 0);
    for (const Loaded& p : pictures) {
        EXPECT_EQ(mem.u32(p.words.asset), p.asset) << p.item;
        EXPECT_EQ(mem.u32(p.words.texels), texels_of(p.asset)) << p.item;
        EXPECT_EQ(mem.u32(p.words.palette), palette_of(p.asset)) << p.item;
    }
    for (std::uint32_t k = 0; k < 5; ++k) {
        EXPECT_EQ(mem.u32(kCursorAssets + 4 * k), 20 + k);
    }
    for (std::uint32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(mem.u16(kPanelAssets + 2 * k), 30 + k);
    }
}

TEST_F(SessionStart, TheAddRefMarksEachPanelPieceOnce) {
    for (std::uint32_t k = 0; k < 4; ++k) {
        plant_picture(30 + k, 2560 + k);
        mem.set_u16(kPanelAssets + 2 * k, static_cast<std::uint16_t>(30 + k));
    }
    plant_picture(34, 2564);
    call(velm_minigame_panel_images_add_ref);
    for (std::uint32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(pending_releases_of(30 + k), 1) << k;
    }
    EXPECT_EQ(pending_releases_of(34), 0);
}

class PauseRecording : public PauseMachine {
protected:
    static std::vector<std::pair<std::uint32_t, std::uint32_t>>& calls_seen() {
        static std::vector<std::pair<std::uint32_t, std::uint32_t>> seen;
        return seen;
    }
    PauseRecording() {
        calls_seen().clear();
        velm_native_minigame_call.install(
            [](std::uint8_t*, guest_context*, std::uint32_t section, std::uint32_t callee, std::uint32_t flag) {
                EXPECT_EQ(section, 0x18BDF0u);
                calls_seen().emplace_back(callee, flag);
            });
    }
};

TEST_F(PauseRecording, EachCallIsFollowedByItsCalleeAndWhetherItIsTheFrameworks) {
    set_state({0, 0, 0, 1, 0, 0});
    press(1, kStart, 0);
    call(velm_minigame_pause_check, {1});
    using Seen = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    EXPECT_EQ(calls_seen(), (Seen{{0x800444C0, 0}, {0x8003CBE8, 0}}));

    calls_seen().clear();
    press(1, 0, kDown);
    call(velm_minigame_pause_check, {1});
    EXPECT_EQ(calls_seen(), (Seen{{0x800300C4, 0}, {0x800444C0, 0}, {0x801BCBF4, 1}, {0x801BCD14, 1}}));

    calls_seen().clear();
    mem.set_s32(kPauseResult, 1);
    press(1, kB, 0);
    call(velm_minigame_pause_check, {1});
    EXPECT_EQ(calls_seen(), (Seen{{0x800300C4, 0}, {0x800444C0, 0}, {0x801BCACC, 1}, {0x801BCD14, 1}}));
}

}  // namespace minigame_pause_test
