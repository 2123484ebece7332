// The call-site hook's dispatch over synthetic sites: which family a key reaches.
#include "native/preview/call_site_hook.h"

#include "native/presentation_services.h"
#include "native/preview/flash_motion.h"
#include "native/preview/object_support.h"
#include "native/preview/snapshot_records.h"
#include "preview_fixture.h"

#include <array>
#include <cstring>
#include <optional>

namespace preview_test {
namespace {

constexpr std::uint32_t kHookedFlashSlot = 9;
constexpr std::uint32_t kWholeRamStart = 0x80000000;
constexpr std::size_t kWholeRamBytes = 0x800000;

// A flash effect (kind 130) whose update is running, captured in the first slice of a tick, so that
// every key routed to the flash family by mistake would answer and write.
class CallSiteHook : public PreviewFixture {
protected:
    CallSiteHook() {
        begin();
        object_ = make_running_flash(kHookedFlashSlot);
        work_ = s3::velm_object_record{ram.mem(), object_}.work;
        s3::velm_object_work{ram.mem(), work_}.first_call = 1;
    }

    std::int32_t hook(std::uint32_t key) { return native_preview_call_site_hook(ram.rdram(), &ctx, key); }

    std::uint32_t object_ = 0;
    std::uint32_t work_ = 0;
};

TEST_F(CallSiteHook, AKeyNoFamilyListsGivesZeroAndChangesNothing) {
    const velm::native_time::ContinuousSimulationScope scope{{1'500'000'000, kThreeFieldTick, 3, 0}};
    ASSERT_EQ(hook(0x801ED664), 0);  // the flash's capture: its record is live from here on
    // Neighbours of listed keys, the routine addresses of two families, and the ends of the range.
    for (const std::uint32_t key : {0x801E8E04u, 0x801E8E1Cu, 0x801ED4ACu, 0x801EC598u, 0x80000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(key);
        const std::vector<std::uint8_t> before = ram.read_bytes(kWholeRamStart, kWholeRamBytes);
        std::array<std::uint8_t, sizeof ctx> regs_before;
        std::memcpy(regs_before.data(), &ctx, sizeof ctx);
        EXPECT_EQ(hook(key), 0);
        EXPECT_TRUE(ram.read_bytes(kWholeRamStart, kWholeRamBytes) == before);
        EXPECT_EQ(std::memcmp(regs_before.data(), &ctx, sizeof ctx), 0);
    }
}

TEST_F(CallSiteHook, AFlashsOwnSitesReachTheFlashFamily) {
    const velm::native_time::ContinuousSimulationScope scope{{1'500'000'000, kThreeFieldTick, 3, 0}};
    EXPECT_EQ(hook(0x801ED664), 0);
    EXPECT_EQ(hook(0x801ED6B0), 1);
    EXPECT_EQ(ctx.f[0].fl, 5.0f);  // 350 + 30 x 0.5, wrapped once
}

// The pickup motion is asked first at the height step; its zero for a flash must not end the
// dispatch, or the flash would take the game's once-per-tick step inside every slice.
TEST_F(CallSiteHook, AtTheHeightStepAPickupsZeroLeavesTheAnswerToTheFlash) {
    const velm::native_time::ContinuousSimulationScope scope{{1'500'000'000, kThreeFieldTick, 3, 0}};
    hook(0x801ED664);
    EXPECT_EQ(hook(0x801E8E10), 1);
    EXPECT_EQ(ctx.f[0].fl, 97.5f);  // 100 - 5 x 0.5
    EXPECT_EQ(ctx.f[2].fl, 0.0f);
}

TEST_F(CallSiteHook, OutsideASliceEveryPositionAndFamilySiteRunsTheGamesCode) {
    for (const std::uint32_t key : {0x801E8E00u, 0x801E8E10u, 0x801E8E20u, 0x801E8E7Cu, 0x801ED664u, 0x801EC704u}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(hook(key), 0);
    }
    EXPECT_FALSE(flash_motion_tables().records[kHookedFlashSlot].valid);
}

// The object update's gates, in the native pass and in the game's own, with and without a live
// slice. The fixture's world passes the running test; an uncovered player state fails it.
TEST_F(CallSiteHook, TheObjectUpdateGatesAnswerByPassSliceAndRunningTest) {
    struct Case {
        const char* name;
        std::uint32_t site;
        bool objects_pass;
        bool running;
        bool slice;
        std::int32_t answer;
    };
    const Case cases[] = {
        {"spawn reset, native pass", 0x801E8C08, true, false, false, 1},
        {"spawn reset, game's pass", 0x801E8C08, false, true, true, 0},
        {"per-frame exit, live slice", 0x801E8D88, true, true, true, 0},
        {"per-frame exit, no slice", 0x801E8D88, true, true, false, 1},
        {"per-frame exit, not running", 0x801E8D88, true, false, true, 1},
        {"per-frame exit, game's pass", 0x801E8D88, false, false, false, 0},
        {"fade end, mid-tick slice", 0x801E8CD4, true, true, true, 1},
        {"fade end, not running", 0x801E8CD4, true, false, true, 0},
        {"fade end, game's pass", 0x801E8CD4, false, true, true, 0},
    };
    const std::uint32_t player_state = pool_record(1) + 0x94;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preview_state().objects_pass = c.objects_pass;
        ram.mem().set_s32(player_state, c.running ? 1 : 68);
        std::optional<velm::native_time::ContinuousSimulationScope> scope;
        if (c.slice) {
            scope.emplace(velm::native_time::SimulationSlice{1'000'000'000, kThreeFieldTick, 3, 0});
        }
        EXPECT_EQ(hook(c.site), c.answer);
    }
}

TEST_F(CallSiteHook, TheFadingFlagClearsOnlyInTheSliceThatEndsTheTick) {
    ASSERT_TRUE(native_preview_object_supported(ram.rdram(), object_));
    preview_state().objects_pass = true;
    {
        const velm::native_time::ContinuousSimulationScope scope{{1'000'000'000, kThreeFieldTick, 3, 2'000'000'000}};
        EXPECT_EQ(hook(0x801E8CD4), 0);
    }
    ram.mem().set_s16(work_ + 0x20, 129);  // a kind the gate leaves to the game
    {
        const velm::native_time::ContinuousSimulationScope scope{{1'000'000'000, kThreeFieldTick, 3, 0}};
        EXPECT_EQ(hook(0x801E8CD4), 0);
    }
}

TEST_F(CallSiteHook, EveryGameOwnObjectPassCountsAndMarksTheObjectsForThePreview) {
    const std::uint64_t count = snapshot_tables().objects_update_count;
    preview_state().objects_family = false;
    ram.mem().set_s32(pool_record(1) + 0x94, 68);
    EXPECT_EQ(hook(0x801E8BDC), 0);
    EXPECT_EQ(snapshot_tables().objects_update_count, count + 1) << "counted with no record and no preview";
    EXPECT_FALSE(preview_state().objects_family);
    ram.mem().set_s32(pool_record(1) + 0x94, 1);
    EXPECT_EQ(hook(0x801E8BDC), 0);
    EXPECT_EQ(snapshot_tables().objects_update_count, count + 2);
    EXPECT_TRUE(preview_state().objects_family);
    preview_state().objects_pass = true;
    EXPECT_EQ(hook(0x801E8BDC), 0);
    EXPECT_EQ(snapshot_tables().objects_update_count, count + 2) << "a native pass is not the game's";
}

// The host clock the world update hands the preview, for the length of one case.
class FixedHostClock {
public:
    explicit FixedHostClock(std::int64_t now) {
        now_ = now;
        velm::native_session::native_install_presentation_services(
            {read, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
    }
    ~FixedHostClock() { velm::native_session::native_install_presentation_services({}); }
    FixedHostClock(const FixedHostClock&) = delete;
    FixedHostClock& operator=(const FixedHostClock&) = delete;

private:
    static std::int64_t read() { return now_; }
    static inline std::int64_t now_ = 0;
};

void set_families(bool value) {
    GameplayPreviewState& state = preview_state();
    state.player_family = state.camera_family = state.objects_family = state.projectiles_family = value;
}

bool any_family() {
    const GameplayPreviewState& state = preview_state();
    return state.player_family || state.camera_family || state.objects_family || state.projectiles_family;
}

TEST_F(CallSiteHook, TheWorldUpdateAdvancesThePreviewToTheHostClockAndClearsTheFamilies) {
    const FixedHostClock clock{kStart + 10'000'000};
    bool player_ran = false;
    driver.player = [&](std::uint8_t*, guest_context*) { player_ran = true; };
    ram.mem().set_s32(pool_record(1) + 0x94, 68);
    set_families(true);
    EXPECT_EQ(hook(0x801BB080), 0);
    EXPECT_FALSE(player_ran);
    EXPECT_TRUE(preview_state().player_family && preview_state().projectiles_family) << "not running: kept";
    ram.mem().set_s32(pool_record(1) + 0x94, 1);
    EXPECT_EQ(hook(0x801BB080), 0);
    EXPECT_TRUE(player_ran);
    EXPECT_EQ(native_gameplay_preview_last_time(), kStart + 10'000'000);
    EXPECT_FALSE(any_family());
}

// The game's own once-per-tick player and camera updates are skipped while the preview runs them
// in its slices; inside the slices they run.
TEST_F(CallSiteHook, TheUpdateEntriesHandThePlayerAndCameraToThePreview) {
    struct Case {
        const char* name;
        std::uint32_t site;
        bool in_pass;
        bool running;
        std::int32_t answer;
        bool family_set;
    };
    const Case cases[] = {
        {"player, game's tick", 0x801C8B28, false, true, 1, true},
        {"player, in a slice", 0x801C8B28, true, true, 0, false},
        {"player, not running", 0x801C8B28, false, false, 0, false},
        {"camera, game's tick", 0x801DBE84, false, true, 1, true},
        {"camera, in a slice", 0x801DBE84, true, true, 0, false},
        {"camera, not running", 0x801DBE84, false, false, 0, false},
        {"camera guard, in a slice, not running", 0x801DBD7C, true, false, 1, false},
        {"camera guard, game's tick", 0x801DBD7C, false, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_families(false);
        preview_state().player_pass = preview_state().camera_pass = c.in_pass;
        ram.mem().set_s32(pool_record(1) + 0x94, c.running ? 1 : 68);
        EXPECT_EQ(hook(c.site), c.answer);
        EXPECT_EQ(any_family(), c.family_set);
        EXPECT_EQ(preview_state().player_family, c.family_set && c.site == 0x801C8B28);
    }
}

// After a projectile's kind routine: the slice that ends the tick sets up a lobbed or ended
// projectile on the game's road (the projectile update once more, time hidden); a native pass
// without its world or slice leaves the loop.
TEST_F(CallSiteHook, AfterAKindRoutineTheTicksLastSliceSetsUpEndedProjectiles) {
    const std::uint32_t shot = projectile_record(4);
    const std::uint32_t shot_work = kWorkBase + 0x8000;
    ram.mem().set_u32(shot + 0x98, shot_work);
    ctx.r[reg::s1] = guest_sext32(shot);
    ctx.r[reg::s0] = guest_sext32(shot_work);
    int setups = 0;
    driver.projectiles = [&](std::uint8_t*, guest_context*) {
        EXPECT_TRUE(preview_state().projectile_init_pass);
        EXPECT_EQ(velm::native_time::native_time_current_slice(), nullptr);
        ++setups;
    };
    struct Case {
        const char* name;
        bool pass;
        bool running;
        bool slice;
        std::uint64_t offset;
        std::int16_t kind;
        std::int32_t state;
        std::int32_t answer;
        int setups;
    };
    const Case cases[] = {
        {"ended, tick's last slice", true, true, true, 2'000'000'000, 90, 0, 0, 1},
        {"lobbed and live, tick's last slice", true, true, true, 2'000'000'000, 89, 3, 0, 1},
        {"ended, mid-tick slice", true, true, true, 0, 90, 0, 0, 0},
        {"live, tick's last slice", true, true, true, 2'000'000'000, 90, 3, 0, 0},
        {"no slice", true, true, false, 0, 90, 0, 1, 0},
        {"not running", true, false, true, 2'000'000'000, 90, 0, 1, 0},
        {"game's own pass", false, true, true, 2'000'000'000, 90, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setups = 0;
        preview_state().projectiles_pass = c.pass;
        ram.mem().set_s32(pool_record(1) + 0x94, c.running ? 1 : 68);
        ram.mem().set_s16(shot_work + 0x20, c.kind);
        ram.mem().set_s32(shot + 0x94, c.state);
        std::optional<velm::native_time::ContinuousSimulationScope> scope;
        if (c.slice) {
            scope.emplace(velm::native_time::SimulationSlice{1'000'000'000, kThreeFieldTick, 3, c.offset});
        }
        EXPECT_EQ(hook(0x801D1160), c.answer);
        EXPECT_EQ(setups, c.setups);
    }
}

// The player's once-per-tick latches, in the slices of the preview's player pass.
class PlayerLatches : public PreviewFixture {
protected:
    PlayerLatches() {
        begin();
        register_model(kPlayerModel, 7);
        preview_state().player_pass = true;
    }

    std::int32_t pass(std::uint32_t key, std::uint64_t tick_index = 3, std::uint64_t offset = 0) {
        const velm::native_time::ContinuousSimulationScope scope{{1'000'000'000, kThreeFieldTick, tick_index, offset}};
        return native_preview_call_site_hook(ram.rdram(), &ctx, key);
    }
    void player_state(std::int32_t state) const { ram.mem().set_s32(pool_record(1) + 0x94, state); }
    void counter(std::int16_t value) const { ram.mem().set_s16(kPlayerWork + 0x44, value); }
};

TEST_F(PlayerLatches, AStateEntryRunsOncePerTickAndStateAndNeverMatchesANewTick) {
    EXPECT_EQ(pass(0x801C6FCC), 0) << "first pass of the tick runs the routine";
    EXPECT_EQ(pass(0x801C6FCC, 3, 1'000'000'000), 1) << "second pass of the same tick skips it";
    player_state(3);
    EXPECT_EQ(pass(0x801C6FCC, 3, 2'000'000'000), 0) << "a state change runs it again";
    EXPECT_EQ(pass(0x801C7160, 4), 0) << "a new tick never matches";
    EXPECT_EQ(pass(0x801C7338, 4, 1'000'000'000), 1) << "the three entries share one latch";
    preview_state().player_pass = false;
    EXPECT_EQ(pass(0x801C7338, 4, 2'000'000'000), 0) << "outside the player pass the game runs it";
}

TEST_F(PlayerLatches, ARecordingSiteMarksTheWorkDoneForTheTestsOfItsRow) {
    EXPECT_EQ(pass(0x801C7154), 0);
    EXPECT_EQ(pass(0x801C6FCC, 3, 1'000'000'000), 1);
    EXPECT_EQ(pass(0x801C7AB8, 3, 1'000'000'000), 0) << "the action request has its own latch";
    EXPECT_EQ(pass(0x801C7CB4, 3, 2'000'000'000), 1);
}

TEST_F(PlayerLatches, TheState61ActionTestNeitherRecordsNorMatchesInOtherStates) {
    player_state(61);
    EXPECT_EQ(pass(0x801C2FC8), 0);
    EXPECT_EQ(pass(0x801C2FC8, 3, 1'000'000'000), 0) << "a failed test here records nothing";
    EXPECT_EQ(pass(0x801C7C6C, 3, 1'000'000'000), 0);
    EXPECT_EQ(pass(0x801C2FC8, 3, 2'000'000'000), 1);
    player_state(1);
    EXPECT_EQ(pass(0x801C7C6C, 4), 0);
    EXPECT_EQ(pass(0x801C2FC8, 4, 1'000'000'000), 0) << "a match outside state 61 still runs the game's code";
}

TEST_F(PlayerLatches, TheStepCounterBranchAnswersTwoOnceTheCounterIsPastSixteen) {
    struct Case {
        std::int16_t counter;
        std::int32_t later_pass;
    };
    std::uint64_t tick = 10;
    for (const Case c : {Case{16, 1}, Case{17, 2}, Case{40, 2}}) {
        SCOPED_TRACE(c.counter);
        counter(c.counter);
        EXPECT_EQ(pass(0x801C6418, tick), 0) << "the first visit of a tick counts";
        EXPECT_EQ(pass(0x801C6418, tick, 1'000'000'000), c.later_pass);
        EXPECT_EQ(pass(0x801C6094, tick, 2'000'000'000), 1);
        ++tick;
    }
}

// Every pass of a tick compares the counter value of the tick's first pass, and the increment
// happens once per tick; after the sound call both latches start afresh.
TEST_F(PlayerLatches, TheCounterIsReadAndSteppedOncePerTick) {
    ctx.r[reg::v0] = 7;
    EXPECT_EQ(pass(0x801C6EDC), 0);
    EXPECT_EQ(ctx.r[reg::v0], 7);
    counter(7);
    EXPECT_EQ(pass(0x801C6F38), 0) << "the first pass increments";
    counter(8);
    ctx.r[reg::v0] = 8;
    EXPECT_EQ(pass(0x801C6EDC, 3, 1'000'000'000), 0);
    EXPECT_EQ(ctx.r[reg::v0], 7) << "the first pass's value";
    ctx.r[reg::a0] = 0;
    EXPECT_EQ(pass(0x801C6F38, 3, 1'000'000'000), 1);
    EXPECT_EQ(ctx.r[reg::a0], guest_sext32(pool_record(1)));
    ctx.r[reg::v0] = 9;
    EXPECT_EQ(pass(0x801C6EDC, 3, 2'000'000'000), 0);
    EXPECT_EQ(ctx.r[reg::v0], 9) << "a value neither of the first pass nor one past it";
    EXPECT_EQ(pass(0x801C6E98, 3, 2'000'000'000), 0);
    EXPECT_EQ(pass(0x801C6F38, 3, 2'000'000'000), 0) << "cleared: the step runs again";
}

TEST_F(PlayerLatches, TheInputWordOfTheTicksFirstPassIsSeenByTheLaterPasses) {
    ctx.r[reg::v0] = guest_sext32(0x80000002);
    EXPECT_EQ(pass(0x801C38D8), 0);
    ctx.r[reg::v0] = 0;
    EXPECT_EQ(pass(0x801C5950, 3, 1'000'000'000), 0);
    EXPECT_EQ(ctx.r[reg::v0], guest_sext32(0x80000002));
    ctx.r[reg::v0] = 0;
    EXPECT_EQ(pass(0x801C5950, 4), 0);
    EXPECT_EQ(ctx.r[reg::v0], 0) << "a new tick records its own";
}

TEST_F(PlayerLatches, TheUpdateBodyRunsOncePerTickAndParameterRecord) {
    ram.mem().set_u32(0x8021D6C0, kParams);
    EXPECT_EQ(pass(0x801C8E58), 0);
    EXPECT_EQ(pass(0x801C8E58, 3, 1'000'000'000), 1);
    ram.mem().set_u32(0x8021D6C0, kParams + 0x40);
    EXPECT_EQ(pass(0x801C8E58, 3, 2'000'000'000), 0) << "another parameter record runs it again";
}

// One recording site marks both records of the paired row, the rumble's only its first.
TEST_F(PlayerLatches, ThePairedRecordMarksBothAndTheRumbleRecordItsFirst) {
    struct Case {
        const char* name;
        std::uint32_t record;
        std::uint32_t test_a;
        std::uint32_t test_b;
        std::int32_t answer_b;
    };
    const Case cases[] = {
        {"paired", 0x801C85BC, 0x801C85D8, 0x801C86DC, 1},
        {"rumble", 0x801C6A9C, 0x801C6AC8, 0x801C6B20, 0},
    };
    std::uint64_t tick = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pass(c.record, tick), 0);
        EXPECT_EQ(pass(c.test_a, tick, 1'000'000'000), 1);
        EXPECT_EQ(pass(c.test_b, tick, 1'000'000'000), c.answer_b);
        EXPECT_EQ(pass(c.test_b, tick, 2'000'000'000), 1) << "a failed test records";
        EXPECT_EQ(pass(c.test_a, tick + 1), 0);
        tick += 2;
    }
}

TEST_F(PlayerLatches, TheSpeedStepRunsOncePerTickStateSpeedAndWorkWord) {
    ctx.f[0].fl = 3.5f;
    EXPECT_EQ(pass(0x801C8774), 0);
    EXPECT_EQ(pass(0x801C8774, 3, 1'000'000'000), 1);
    ctx.f[0].fl = 4.0f;
    EXPECT_EQ(pass(0x801C8774, 3, 2'000'000'000), 0) << "another speed";
    ram.mem().set_u32(kPlayerWork, 0x11);
    EXPECT_EQ(pass(0x801C8774, 3, 2'000'000'000), 0) << "another work word";
    EXPECT_EQ(pass(0x801C8574, 4), 0);
    ctx.f[0].fl = 9.0f;
    EXPECT_EQ(pass(0x801C8574, 4, 1'000'000'000), 1) << "this step keys on no speed";
}

// A state routine that ends with the timer halfword at 30 makes the update see 10000 in a2 in the
// later passes of the tick, as long as the halfword is still 30.
TEST_F(PlayerLatches, TheTimerRecordGivesTheLaterPassesTheirAnswer) {
    struct Case {
        const char* name;
        std::uint32_t record;
        std::int32_t state;
        std::int16_t timer_at_record;
        std::int16_t timer_at_test;
        std::int64_t a2;
    };
    const Case cases[] = {
        {"state 3", 0x801C62C8, 3, 30, 30, 10000},
        {"state 5", 0x801C6CF4, 5, 30, 30, 10000},
        {"state 3 at the state-57 site", 0x801C6E00, 3, 30, 30, 5},
        {"timer not at 30 when recorded", 0x801C62C8, 3, 29, 30, 5},
        {"timer moved since", 0x801C62C8, 3, 30, 31, 5},
    };
    std::uint64_t tick = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player_state(c.state);
        ram.mem().set_s16(kPlayerWork + 0xD8, c.timer_at_record);
        pass(c.record, tick);
        ram.mem().set_s16(kPlayerWork + 0xD8, c.timer_at_test);
        ctx.r[reg::a2] = 5;
        EXPECT_EQ(pass(0x801C8D18, tick, 1'000'000'000), 0);
        EXPECT_EQ(ctx.r[reg::a2], c.a2);
        ++tick;
    }
    // A record of a player whose model the model simulation does not know never answers.
    register_model(kPlayerModel, 0);
    player_state(3);
    ram.mem().set_s16(kPlayerWork + 0xD8, 30);
    pass(0x801C62C8, tick);
    ctx.r[reg::a2] = 5;
    pass(0x801C8D18, tick, 1'000'000'000);
    EXPECT_EQ(ctx.r[reg::a2], 5);
}

TEST_F(PlayerLatches, TheFlushForgetsEveryLatch) {
    pass(0x801C6FCC);
    native_gameplay_preview_flush_shadows(nullptr);
    begin();
    preview_state().player_pass = true;
    EXPECT_EQ(pass(0x801C6FCC, 3, 1'000'000'000), 0);
}

}  // namespace
}  // namespace preview_test
