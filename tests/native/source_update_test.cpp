// The Source update's own records: the screens the game marks while the update processes run, the
// UI source time and count the native UI frame places its frames by, the scene kind the UI frame
// covers, and the early-start latch that a START press at a skippable cutscene command sets.
#include "native_session_fixture.h"

#include "native/simulation_scope.h"
#include "native/ui_source.h"

#include "game/section00/process_slots.h"
#include "runtime/boot_resets.h"

#include <functional>

namespace {

using namespace native_session_test;

// Process slot i's state, group and entry words, at the game's addresses.
void run_slot(const GuestMemory& m, std::uint32_t slot, std::uint32_t group, std::uint32_t entry) {
    m.set_u32(0x801A44F0 + 20 * slot, 2);
    m.set_u32(0x801A44FC + 20 * slot, group);
    m.set_u32(0x801A4500 + 20 * slot, entry);
}
void run_scene(const GuestMemory& m, std::uint32_t update, std::uint32_t draw) {
    run_slot(m, 0, 0, update);
    run_slot(m, 1, 1, draw);
}

class SourceUpdate : public NativeSessionFixture {
protected:
    void SetUp() override {
        NativeSessionFixture::SetUp();
        install_session_hooks();
    }

    void source_update(const std::function<void()>& processes = [] {}) {
        ctx_.r[reg::a0] = s0::kUpdatePass;
        velm_native_source_update_begin(rdram(), &ctx_);
        processes();
        ctx_.r[reg::s5] = s0::kUpdatePass;
        velm_native_source_update_complete(rdram(), &ctx_);
    }
};

TEST_F(SourceUpdate, TheSceneKindFollowsTheRunningPairAndItsOverlay) {
    struct Case {
        const char* name;
        std::uint32_t update;
        std::uint32_t draw;
        bool world;  // the world module loaded in place of the menu overlay
        NativeUiKind kind;
    };
    const Case cases[] = {
        {"continue", 0x801BCEF8, 0x801BD078, false, kUiContinue},
        {"file", 0x801BFAA4, 0x801BFC44, false, kUiFile},
        {"title", 0x801C0BBC, 0x801C0C88, false, kUiTitle},
        {"ending", 0x801C24A4, 0x801C267C, false, kUiEnding},
        {"boot", 0x801C0088, 0x801C012C, false, kUiBoot},
        {"stage map", 0x801BB52C, 0x801BB648, false, kUiStageMap},
        {"title's update with the file's draw", 0x801C0BBC, 0x801BFC44, false, kUiNone},
        {"world module", 0x801BB730, 0x801BB848, true, kUiWorld},
        {"world camera", 0x801F9B58, 0x801F9C88, true, kUiWorldCamera},
        {"world module, not loaded", 0x801BB730, 0x801BB848, false, kUiNone},
        {"a menu screen, menu not loaded", 0x801C0BBC, 0x801C0C88, true, kUiNone},
    };
    for (const Case& c : cases) {
        if (c.world) {
            load_world();
        } else {
            load_menu();
        }
        run_scene(mem(), c.update, c.draw);
        EXPECT_EQ(native_ui_scene_kind(rdram()), c.kind) << c.name;
    }
    load_menu();
    run_scene(mem(), 0x801C0BBC, 0x801C0C88);
    mem().set_u32(0x801A44F0 + 20 * 3, 5);
    EXPECT_EQ(native_ui_scene_kind(rdram()), kUiTitle) << "a filled slot is no further process";
    mem().set_u32(0x801A44F0 + 20 * 3, 1);
    EXPECT_EQ(native_ui_scene_kind(rdram()), kUiNone) << "a further process";
    mem().set_u32(0x801A44F0 + 20 * 3, 0);
    mem().set_u32(0x801A44FC, 1);
    EXPECT_EQ(native_ui_scene_kind(rdram()), kUiNone) << "the update in the drawing group";
}

TEST_F(SourceUpdate, TheUpdateRecordsTheScreensTheGameMarksWhileItRuns) {
    run_scene(mem(), 0x801C0BBC, 0x801C0C88);
    velm_native_ui_mark_screen(rdram(), 0x1);
    source_update([&] {
        velm_native_ui_mark_screen(rdram(), 0x8);
        velm_native_ui_mark_screen(rdram() + 0x1000, 0x10);
        velm_native_ui_mark_screen(rdram(), 0x400);
    });
    velm_native_ui_mark_screen(rdram(), 0x2);
    const NativeUiSourceRecording& recording = native_ui_source_recording();
    EXPECT_FALSE(recording.open);
    EXPECT_EQ(recording.kind, kUiTitle);
    EXPECT_EQ(recording.mask, 0x408u) << "only this guest RAM's marks, only while the update runs";

    ctx_.r[reg::a0] = s0::kDrawPass;
    velm_native_source_update_begin(rdram(), &ctx_);
    EXPECT_FALSE(native_ui_source_recording().open) << "the drawing processes are no Source update";
}

TEST_F(SourceUpdate, TheUiSourceTimeMovesOnlyWhileAProgramRunsInTheUiProgramsScene) {
    run_scene(mem(), 0x801C0BBC, 0x801C0C88);
    source_update([&] { velm_native_ui_mark_screen(rdram(), 0x8); });
    EXPECT_EQ(native_ui_source().source_count, 0) << "no program runs";

    begin();
    ASSERT_EQ(native_session().state, kRunning);
    EXPECT_EQ(native_ui_source().kind, kUiTitle);
    EXPECT_EQ(native_ui_source().source_time, g_now.load()) << "activation starts the UI source time";
    EXPECT_EQ(native_ui_source().screen_mask, 0x8u) << "the last update's screens, recorded in this scene";

    advance(50'000'000);
    source_update([&] { velm_native_ui_mark_screen(rdram(), 0x4); });
    EXPECT_EQ(native_ui_source().source_time, g_now.load());
    EXPECT_EQ(native_ui_source().source_count, 1);
    EXPECT_EQ(native_ui_source().screen_mask, 0x4u);

    // The update began in another scene: its screens are not the UI program's.
    run_scene(mem(), 0x801BFAA4, 0x801BFC44);
    advance(50'000'000);
    source_update([&] {
        velm_native_ui_mark_screen(rdram(), 0x4);
        run_scene(mem(), 0x801C0BBC, 0x801C0C88);
    });
    EXPECT_EQ(native_ui_source().source_count, 2);
    EXPECT_EQ(native_ui_source().source_time, g_now.load());
    EXPECT_EQ(native_ui_source().screen_mask, 0u);

    apply_frame_rate_setting(0, 0);
    native_session_update(rdram(), g_now);
    ASSERT_EQ(native_session().state, kIdle);
    EXPECT_EQ(native_ui_source().kind, kUiNone) << "the finished session reset the UI frame";
    advance(50'000'000);
    source_update();
    EXPECT_EQ(native_ui_source().source_count, 0);
}

// The cutscene's words the latch reads, at the game's addresses.
constexpr std::uint32_t kCutsceneRunning = 0x80218AD8;
constexpr std::uint32_t kPadNewlyPressed = 0x801A48EC;
constexpr std::uint32_t kScriptBaseWord = 0x80218B08;
constexpr std::uint32_t kCommandPointerWord = 0x802183C0;
constexpr std::uint32_t kFrameCounter = 0x801AC6B4;
constexpr std::uint32_t kScriptHalfword = 0x80218B00;
constexpr std::uint32_t kWaitA = 0x802183C4;
constexpr std::uint32_t kWaitB = 0x802183C6;
constexpr std::uint32_t kStarted = 0x802183CA;
constexpr std::uint32_t kScript = 0x80250000;
constexpr std::uint32_t kCommand = kScript + 0x40;

class EarlyStart : public SourceUpdate {
protected:
    void SetUp() override {
        SourceUpdate::SetUp();
        plant();
    }

    // A cutscene standing at the skippable command, START newly pressed, no latch.
    void plant() {
        native_early_start_clear();
        load_world();
        const GuestMemory m = mem();
        m.set_u32(kCutsceneRunning, 1);
        m.set_u16(kPadNewlyPressed, 0x1000);
        place_command(kScript, kCommand - kScript);
        m.set_u32(kFrameCounter, 77);
        for (const std::uint32_t halfword : {kScriptHalfword, kWaitA, kWaitB, kStarted}) {
            m.set_u16(halfword, 0);
        }
    }

    // A script at `script` whose commands begin `offset` bytes into it, the pointer on the first,
    // the skippable command 3, 7, 1.
    void place_command(std::uint32_t script, std::uint32_t offset) {
        const GuestMemory m = mem();
        m.set_u32(kScriptBaseWord, script);
        m.set_u32(script + 0x1C, offset);
        m.set_u32(kCommandPointerWord, script + offset);
        m.set_u16(script + offset, 3);
        m.set_u16(script + offset + 2, 7);
        m.set_u16(script + offset + 4, 1);
    }

    // The cutscene update's entry, then its step past the command, then the Source update's end.
    void run_tick(const std::function<void()>& before_latch, const std::function<void()>& before_consume) {
        before_latch();
        native_early_start_latch(rdram());
        step_past_command();
        before_consume();
        source_update();
    }

    void step_past_command() {
        const GuestMemory m = mem();
        m.set_u32(kCommandPointerWord, m.u32(kCommandPointerWord) + 6);
        m.set_u16(kStarted, 1);
        m.set_u16(kScriptHalfword, 1);
    }

    static void native_early_start_clear() {
        guest_context ctx{};
        runtime::run_boot_resets(nullptr, &ctx);
    }
};

TEST_F(EarlyStart, AStartPressAtTheSkippableCommandClearsItsHalfwordAtTheSourceUpdatesEnd) {
    struct Case {
        const char* name;
        std::function<void()> before_latch;
        std::function<void()> before_consume;
        bool consumed;
    };
    const auto nothing = [] {};
    const GuestMemory m = mem();
    const Case cases[] = {
        {"the press at the command", nothing, nothing, true},
        {"no START", [&] { m.set_u16(kPadNewlyPressed, 0x8000); }, nothing, false},
        {"no cutscene", [&] { m.set_u32(kCutsceneRunning, 2); }, nothing, false},
        {"another command", [&] { m.set_u16(kCommand + 4, 2); }, nothing, false},
        {"a wait set", [&] { m.set_u16(kWaitB, 1); }, nothing, false},
        {"the command already started", [&] { m.set_u16(kStarted, 1); }, nothing, false},
        {"the commands elsewhere in the script", [&] { m.set_u32(kScript + 0x1C, 0x3E); }, nothing, false},
        {"the commands inside the script's header", [&] { place_command(kScript, 0x10); }, nothing, false},
        {"a command reaching past the game's 8 MiB", [&] { place_command(0x807FFF00, 0xFC); }, nothing, false},
        {"the tick moved on", nothing, [&] { m.set_u32(kFrameCounter, 78); }, false},
        {"the cutscene stepped further", nothing, [&] { m.set_u32(kCommandPointerWord, kCommand + 8); }, false},
        {"a wait set meanwhile", nothing, [&] { m.set_u16(kWaitA, 1); }, false},
        {"the command not started", nothing, [&] { m.set_u16(kStarted, 2); }, false},
        {"the world reloaded", nothing, [&] { load_world(); }, false},
        {"a game reset", nothing, [&] { native_early_start_clear(); }, false},
    };
    for (const Case& c : cases) {
        plant();
        run_tick(c.before_latch, c.before_consume);
        EXPECT_EQ(m.u16(kStarted) == 0, c.consumed) << c.name;
    }
}

TEST_F(EarlyStart, InsideASimulationSliceNothingLatches) {
    const velm::native_time::SimulationSlice slice{1'000'000'000, 2'000'000'000, 0, 0};
    {
        const velm::native_time::ContinuousSimulationScope scope{slice};
        native_early_start_latch(rdram());
    }
    step_past_command();
    source_update();
    EXPECT_EQ(mem().u16(kStarted), 1);
}

TEST_F(EarlyStart, ALatchIsConsumedOnce) {
    run_tick([] {}, [] {});
    ASSERT_EQ(mem().u16(kStarted), 0);
    mem().set_u16(kStarted, 1);
    source_update();
    EXPECT_EQ(mem().u16(kStarted), 1);
}

}  // namespace
