// The instruction streams of the routines a minigame's update reaches, run under the lockstep
// stand-in for the recorder over every path: each reported word is what the routine then does to
// the registers and guest RAM, every address holds one word and lies inside its routine, and the
// calls report their callee and flag where the framework's rules put them.
#include "formats/mips_instructions.h"
#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/rumble.h"
#include "game/section00/sound_interface.h"
#include "game/section20/addresses.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_pause.h"
#include "game/section20/minigame_scene.h"
#include "recompiler/instruction.h"
#include "scene_fixture.h"
#include "section20_fixture.h"
#include "test_support/minigame_lockstep.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace recording_sites_test {

using namespace game::section20;
using namespace section20_test::buttons;
namespace s0 = game::section00;
namespace mips = formats::mips;
using section20_test::SceneTest;
using test_support::MinigameHookEvent;

constexpr std::uint32_t kSound = 0x800444C0;

class RecordingPaths : public SceneTest {
protected:
    RecordingPaths() {
        lockstep.expect_routines(
            velm_section20_definition(),
            {fn::velm_minigame_pause_check, fn::velm_minigame_pause_input, fn::velm_minigame_pause_menu_input,
             fn::velm_minigame_quit_confirm_input, fn::velm_minigame_is_paused, fn::velm_minigame_message_show,
             fn::velm_minigame_timer_step, fn::velm_minigame_timer_show, fn::velm_minigame_stream_scene_objects,
             fn::velm_minigame_scene_in_range});
    }

    // Runs one path; the stand-in must find nothing, and the routine leaves the saved registers.
    void run(const std::function<void()>& path) {
        test_support::run_as_caller(lockstep, ctx, path);
        EXPECT_FALSE(lockstep.words().empty());
        for (const MinigameHookEvent& event : lockstep.events()) {
            EXPECT_EQ(event.section, kRomAddress) << test_support::describe(event);
            EXPECT_EQ(event.tag, 0u) << test_support::describe(event);
            if (event.kind == MinigameHookEvent::instruction) {
                classes.insert(std::string(mipsgen::decode(event.word, event.address).mnemonic()));
            }
        }
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> calls() const {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
        for (const MinigameHookEvent& event : lockstep.events()) {
            if (event.kind == MinigameHookEvent::call) {
                out.emplace_back(event.address, event.flag);
            }
        }
        return out;
    }

    void pause_state(const std::array<std::int32_t, 6>& state) const {
        mem.set_s32(kPaused, state[0]);
        mem.set_s32(kPausePlayer, state[1]);
        mem.set_s32(kPauseOption, state[2]);
        mem.set_s32(kQuitOption, state[3]);
        mem.set_s32(kPauseResult, state[4]);
        mem.set_s32(kCursorTick, state[5]);
    }
    void press(std::uint32_t controller, std::uint16_t pressed, std::uint16_t stick) const {
        mem.set_u16(s0::kPadNewlyPressed + 2 * controller, pressed);
        mem.set_u16(s0::kPadStickNewlyEntered + 2 * controller, stick);
    }

    test_support::MinigameLockstep lockstep;
    // The classes of the words reported over the test's paths.
    std::set<std::string> classes;
};

struct PauseCase {
    const char* name;
    std::array<std::int32_t, 6> state;  // paused, player, option, quit option, result, cursor tick
    std::uint32_t controller;
    std::uint16_t pressed;
    std::uint16_t stick;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> calls;  // callee, flag
};

constexpr std::uint32_t kPadSelect = s0::fn::velm_pad_select_current;
constexpr std::uint32_t kRumble = s0::fn::velm_rumble_init_all;

using Calls = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
// The calls of a paused tick that reads the screen shown: the controller's selection, what the
// screen calls, the screen and the pause input.
Calls through(std::uint32_t screen, bool with_sound) {
    Calls calls{{kPadSelect, 0}};
    if (with_sound) {
        calls.emplace_back(kSound, 0);
    }
    calls.emplace_back(screen, 1);
    calls.emplace_back(fn::velm_minigame_pause_input, 1);
    return calls;
}
Calls menu(bool with_sound) { return through(fn::velm_minigame_pause_menu_input, with_sound); }
Calls confirmation(bool with_sound) { return through(fn::velm_minigame_quit_confirm_input, with_sound); }

const std::vector<PauseCase> kPauseCases{
    {"Running", {0, 3, 1, 1, 0, 4}, 2, 0, 0, {}},
    {"Pausing", {0, 3, 1, 1, 0, 4}, 2, kStart, 0, {{kSound, 0}, {kRumble, 0}}},
    {"AnotherController", {1, 1, 1, 1, 0, 4}, 2, kA, 0, {}},
    {"ResumingByStart", {1, 2, 1, 1, 0, 4}, 2, kStart, 0, {}},
    {"StartDuringTheConfirmation", {1, 2, 1, 1, 1, 4}, 2, kStart, 0, confirmation(false)},
    {"MenuContinue", {1, 2, 0, 1, 0, 4}, 2, kA, 0, menu(false)},
    {"MenuQuit", {1, 2, 1, 1, 0, 4}, 2, kA, 0, menu(true)},
    {"MenuAOnNoEntry", {1, 2, 5, 1, 0, 4}, 2, kA, 0, menu(false)},
    {"MenuBack", {1, 2, 1, 1, 0, 4}, 2, kB, 0, menu(false)},
    {"MenuUpWrapping", {1, 2, 0, 1, 0, 4}, 2, 0, kUp, menu(true)},
    {"MenuUp", {1, 2, 1, 1, 0, 4}, 2, 0, kUp, menu(true)},
    {"MenuDownWrappingTheTick", {1, 2, 1, 1, 0, 17}, 2, 0, kDown, menu(true)},
    {"MenuDown", {1, 2, 0, 1, 0, 4}, 2, 0, kDown, menu(true)},
    {"MenuNothing", {1, 2, 0, 1, 0, 4}, 2, 0, 0, menu(false)},
    {"QuitConfirmed", {1, 2, 1, 0, 1, 4}, 2, kA, 0, confirmation(true)},
    {"QuitBack", {1, 2, 1, 1, 1, 4}, 2, kA, 0, confirmation(true)},
    {"QuitCancelled", {1, 2, 1, 1, 1, 4}, 2, kB, 0, confirmation(true)},
    {"QuitRight", {1, 2, 1, 1, 1, 4}, 2, 0, kRight, confirmation(true)},
    {"QuitLeftWrapping", {1, 2, 1, 1, 1, 4}, 2, 0, kLeft, confirmation(true)},
};

std::ostream& operator<<(std::ostream& out, const PauseCase& c) { return out << c.name; }

class PausePaths : public RecordingPaths, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PausePaths, DoEachReportedWordAndReportTheirCalls) {
    const PauseCase& c = GetParam();
    pause_state(c.state);
    press(c.controller, c.pressed, c.stick);
    run([&] { call(velm_minigame_pause_check, {c.controller}); });
    EXPECT_EQ(calls(), c.calls);
}

INSTANTIATE_TEST_SUITE_P(Paths, PausePaths, ::testing::ValuesIn(kPauseCases),
                         [](const ::testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });

TEST_F(RecordingPaths, IsPausedReportsItsLoad) {
    mem.set_s32(kPaused, 1);
    run([&] { EXPECT_EQ(call(velm_minigame_is_paused).v0(), 1u); });
    EXPECT_EQ(lockstep.words(), std::vector<std::uint32_t>{mips::lw(reg::v0, mips::low(kPaused), reg::v0)});
}

// The sound's call hook stands where both paths meet: every message reports it, once, last.
TEST_F(RecordingPaths, MessageShowReportsTheSoundsCallOnEveryPath) {
    for (const std::uint32_t message : {2u, 3u, 4u}) {
        for (const std::uint32_t mode : {0u, 1u, 2u}) {
            SCOPED_TRACE(testing::Message() << "message " << message << " mode " << mode);
            const std::uint32_t entry = 0x801C1E90 + 16 * message;
            mem.set_s32(entry, 310);
            mem.set_s32(entry + 4, 46);
            mem.set_s32(entry + 8, 12);
            mem.set_s32(entry + 12, 90);
            clear_effect();
            run([&] { call(velm_minigame_message_show, {message, mode}); });
            EXPECT_EQ(calls(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{kSound, 0}}));
            EXPECT_EQ(lockstep.events().back().kind, MinigameHookEvent::instruction) << "the stack release comes last";
            EXPECT_EQ(mem.f32(kMessageY), mode == 1 ? 30.0f : mode == 2 ? 140.0f : 90.0f);
            EXPECT_EQ(last_effect(), message == 4 ? section20_test::kNoEffect : 271);
        }
    }
}

TEST_F(RecordingPaths, CountdownStepAndShowDoEachReportedWord) {
    struct Case {
        std::int32_t state, count, fade;
    };
    for (const Case c : {Case{1, 20, 400}, Case{1, 50, 400}, Case{2, 19, 5}, Case{2, 19, 300}, Case{0, 5, 5}}) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " count " << c.count << " fade " << c.fade);
        mem.set_s32(kTimerState, c.state);
        mem.set_s32(kTimerCount, c.count);
        mem.set_s32(kTimerFade, c.fade);
        run([&] { call(velm_minigame_timer_step); });
    }
    for (const std::uint32_t state : {1u, 0x10002u}) {
        run([&] { call(velm_minigame_timer_show, {600, state}); });
        EXPECT_EQ(mem.s32(kTimerState), state == 1 ? 1 : 2);
    }
}

TEST_F(RecordingPaths, StreamingDoesEachReportedWordOnEveryPath) {
    using section20_test::Entry;
    struct Case {
        const char* name;
        std::uint32_t end;  // of the range from record 100
        std::vector<Entry> entries;
        std::optional<float> held_x;  // record 100 holds entry 0 there
        std::uint32_t count = 100;
    };
    const Entry far{5, 20000.0f, 0.0f, 0.0f};
    const Entry near{5, 10.0f, 0.0f, 0.0f};
    const Entry other{6, 10.0f, 20.0f, 30.0f};
    const std::vector<Case> cases{
        {"DropAndLoad", 102, {far, other}, 20000.0f}, {"HeldInRange", 101, {near}, 10.0f},
        {"NoFreeRecord", 101, {near, other}, 10.0f},  {"OutOfRangeEntry", 101, {far}, std::nullopt},
        {"EmptyRange", 100, {other}, std::nullopt},   {"NoEntries", 101, {}, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ram.clear(section20_test::kFlags, 0x100);
        for (std::uint32_t slot = 100; slot < 102; ++slot) {
            record(slot).state = 0;
        }
        scene(100, c.end, c.entries);
        mem.set_u32(section20_test::kSceneCount, c.count);
        if (c.held_x) {
            hold(100, 0, *c.held_x, 0.0f, 0.0f);
        }
        run([&] { call(velm_minigame_stream_scene_objects); });
    }
}

// The framework reports each class of instruction its routines hold, not only their stores.
TEST_F(RecordingPaths, EveryClassOfTheFrameworksCodeIsReported) {
    pause_state({0, 3, 1, 1, 0, 4});
    press(2, kStart, 0);
    run([&] { call(velm_minigame_pause_check, {2}); });
    pause_state({1, 2, 0, 1, 0, 4});
    press(2, 0, kUp);
    run([&] { call(velm_minigame_pause_check, {2}); });
    run([&] { call(velm_minigame_message_show, {2, 1}); });
    run([&] { call(velm_minigame_timer_show, {600, 1}); });
    scene(100, 102, {{5, 20000.0f, 0.0f, 0.0f}, {6, 10.0f, 20.0f, 30.0f}});
    hold(100, 0, 20000.0f, 0.0f, 0.0f);
    run([&] { call(velm_minigame_stream_scene_objects); });
    const std::set<std::string> expected{"addiu",   "addu",  "sll",   "sra",   "lbu",  "lh",   "lhu",
                                         "lw",      "sb",    "sh",    "sw",    "lwc1", "swc1", "mtc1",
                                         "cvt.s.w", "sub.s", "mul.s", "add.s", "jal"};
    EXPECT_EQ(classes, expected);
}

}  // namespace recording_sites_test
