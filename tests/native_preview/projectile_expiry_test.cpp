// The projectiles' ends inside the preview's slices: the expiry after each projectile's animation
// step, the reaching grab's end test, its launch and its runs at the game's own pass.
#include "native/preview/call_site_hook.h"

#include "preview_fixture.h"

#include "native/preview/kind105_shot.h"

#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/player_items.h"
#include "game/section03/projectile_jabs_and_grab.h"

#include <bit>
#include <optional>
#include <utility>
#include <vector>

namespace preview_test {
namespace projectile_expiry_test {

constexpr std::uint32_t kExpiry = 0x801D117C;
constexpr std::uint32_t kGrabEnd = 0x801D0924;
constexpr std::uint32_t kLaunch105 = 0x801D0594;
constexpr std::uint32_t kProjectilesEntry = 0x801D10D8;
constexpr std::uint32_t kGrabRoutine = 0x801D05A8;
constexpr std::uint64_t kField = 1'000'000'000;
constexpr std::uint64_t kTick = 9;

// A game routine's call as its stand-in saw it.
struct Call {
    std::uint32_t routine;
    std::uint32_t a0;
    std::uint32_t a1;
    std::uint32_t a2;
    friend bool operator==(const Call&, const Call&) = default;
};

class ProjectileExpiry : public PreviewFixture {
protected:
    ProjectileExpiry() {
        begin();
        // Each routine with the number of arguments it takes.
        const std::pair<std::uint32_t, int> routines[] = {
            {s0::fn::velm_object_release_resources, 2}, {s3::fn::velm_player_projectile_lock_clear, 0},
            {s0::fn::velm_object_part_create_model, 3}, {s0::fn::velm_object_part_set_animation, 3},
            {s0::fn::velm_object_part_advance_anim, 3}, {s0::fn::velm_object_part_sprite_anim_step, 2},
        };
        for (const auto& entry : routines) {
            const std::uint32_t routine = entry.first;
            const int arguments = entry.second;
            test_support::add_guest_function(
                routine, [this, routine, arguments](std::uint8_t*, guest_context* c) { note(routine, c, arguments); });
        }
        test_support::add_guest_function(s0::fn::velm_object_part_anim_ended, [this](std::uint8_t*, guest_context* c) {
            note(s0::fn::velm_object_part_anim_ended, c, 2);
            c->r[reg::v0] = animation_ended ? 1 : 0;
        });
        test_support::add_guest_function(kGrabRoutine, [this](std::uint8_t* rdram, guest_context* c) {
            EXPECT_TRUE(preview_state().kind105_routine_pass) << "only the preview's own run";
            note(kGrabRoutine, c, 2);
            if (grab_lets_go) {
                GuestMemory{rdram}.set_s32(static_cast<std::uint32_t>(c->r[reg::a0]) + 0x94, 0);
            }
            c->r[reg::a0] = 0;
        });
        driver.projectiles = [this](std::uint8_t*, guest_context*) { ++set_up_runs; };
        preview_state().projectiles_pass = true;
    }

    // The call with the arguments the routine takes; the registers past them are the caller's.
    void note(std::uint32_t routine, const guest_context* c, int arguments) {
        const auto argument = [c, arguments](int n) {
            return n < arguments ? static_cast<std::uint32_t>(c->r[reg::a0 + n]) : 0u;
        };
        calls.push_back({routine, argument(0), argument(1), argument(2)});
    }

    // A live projectile of `kind` in `slot`, handed to the hook as the projectile update does.
    std::uint32_t projectile(std::uint32_t slot, std::int16_t kind) {
        const GuestMemory mem = ram.mem();
        const std::uint32_t record = projectile_record(slot);
        const std::uint32_t work = kWorkBase + 0xB000 + 0x100 * slot;
        const std::uint32_t model = kModelBase + 0xB000 + 0x100 * slot;
        mem.set_s32(record + 0x94, 3);
        mem.set_u32(record + 0x98, work);
        mem.set_u32(record + 0x74, model);
        mem.set_s16(work + 0x20, kind);
        mem.set_u32(s3::kProjectileKindTable + 8 * 105, kGrabRoutine);
        register_model(model, 800 + slot);
        velm::native_model::native_model_simulation().records[model].slice_advance.reset();
        ctx.r[reg::s1] = guest_sext32(record);
        ctx.r[reg::s0] = guest_sext32(work);
        return record;
    }
    static std::uint32_t work_of(const GuestMemory& mem, std::uint32_t record) { return mem.u32(record + 0x98); }

    // The model simulation saw the projectile's animation pass its end in tick `tick`.
    void sampled_in(std::uint32_t record, std::uint64_t tick) const {
        velm::native_model::NativeModelRecord& model =
            velm::native_model::native_model_simulation().records[ram.mem().u32(record + 0x74)];
        model.slice_advance.emplace();
        model.slice_advance->wrap_mark = tick;
    }

    std::int32_t hook(std::uint32_t key) { return native_preview_call_site_hook(ram.rdram(), &ctx, key); }

    static SimulationSlice mid_tick() { return {kField, kThreeFieldTick, kTick, kField}; }
    static SimulationSlice tick_end() { return {kField, kThreeFieldTick, kTick, 2 * kField}; }

    std::vector<Call> calls;
    bool animation_ended = false;
    bool grab_lets_go = false;
    int set_up_runs = 0;
};

// The shots that end with their animation (kind 89 and the even kinds 92..108) end only in the
// slice that ends the tick, when the game's end test or the model simulation saw the end; the
// lobbed shot frees the player's aim first unless it is waiting in its phase 10 without its fourth
// bounce.
TEST_F(ProjectileExpiry, AShotEndingWithItsAnimationEndsOnlyAtTheTicksEnd) {
    struct Case {
        const char* name;
        std::int16_t kind;
        bool at_tick_end;
        bool ended;
        bool sampled;
        std::int16_t phase;
        std::int16_t bounces;
        std::int32_t answer;
        bool asked;
        bool frees_aim;
        bool released;
    };
    const Case cases[] = {
        {"mid-tick", 92, false, true, true, 0, 0, 0, false, false, false},
        {"going on", 92, true, false, false, 0, 0, 0, true, false, false},
        {"ended for the game", 92, true, true, false, 0, 0, 1, true, false, true},
        {"ended for the model simulation", 92, true, false, true, 0, 0, 1, true, false, true},
        {"the last even kind", 108, true, true, false, 0, 0, 1, true, false, true},
        {"an odd kind", 91, true, true, true, 0, 0, 0, false, false, false},
        {"an even kind below the range", 90, true, true, true, 0, 0, 0, false, false, false},
        {"lobbed, waiting", 89, true, true, false, 10, 0, 1, true, false, true},
        {"lobbed, flying", 89, true, true, false, 3, 0, 1, true, true, true},
        {"lobbed, fourth bounce", 89, true, true, false, 10, 4, 1, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        const std::uint32_t shot = projectile(3, c.kind);
        const GuestMemory mem = ram.mem();
        const std::uint32_t work = work_of(mem, shot);
        mem.set_s16(work + 0x36, c.phase);
        mem.set_s16(work + 0x38, c.bounces);
        animation_ended = c.ended;
        const InSlice in{c.at_tick_end ? tick_end() : mid_tick()};
        if (c.sampled) {
            sampled_in(shot, kTick);
        }
        EXPECT_EQ(hook(kExpiry), c.answer);
        std::vector<Call> expected;
        if (c.asked) {
            expected.push_back({s0::fn::velm_object_part_anim_ended, shot, 0, 0});
        }
        if (c.frees_aim) {
            expected.push_back({s3::fn::velm_player_projectile_lock_clear, 0, 0, 0});
        }
        if (c.released) {
            expected.push_back({s0::fn::velm_object_release_resources, shot, 0xFFFF, 0});
        }
        EXPECT_EQ(calls, expected);
    }
}

TEST_F(ProjectileExpiry, AnEndSeenInAnotherTickIsNoEnd) {
    const std::uint32_t shot = projectile(3, 94);
    const InSlice in{tick_end()};
    sampled_in(shot, kTick - 1);
    EXPECT_EQ(hook(kExpiry), 0);
    EXPECT_EQ(calls.size(), 1u) << "the end test only";
}

// Each end of its animation takes the staged shot to its next stage, rebuilt from that stage's
// resources; the fourth stage is not rebuilt, and the shot is gone.
TEST_F(ProjectileExpiry, TheStagedShotIsRebuiltAtEachEndUntilItsFourthStage) {
    struct Case {
        std::int16_t stage;
        std::int32_t answer;
    };
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 0}, Case{3, 1}}) {
        SCOPED_TRACE(c.stage);
        calls.clear();
        const std::uint32_t shot = projectile(5, 83);
        const GuestMemory mem = ram.mem();
        const std::uint32_t work = work_of(mem, shot);
        mem.set_s16(work + 0x34, c.stage);
        mem.set_s16(work + 0x22, -1);
        animation_ended = true;
        const InSlice in{tick_end()};
        EXPECT_EQ(hook(kExpiry), c.answer);
        const auto next = static_cast<std::uint32_t>(c.stage + 1);
        EXPECT_EQ(mem.s16(work + 0x34), c.stage + 1);
        std::vector<Call> expected{{s0::fn::velm_object_part_anim_ended, shot, 0, 0}};
        if (next == 4) {
            expected.push_back({s0::fn::velm_object_release_resources, shot, 0xFFFF, 0});
            EXPECT_EQ(mem.s16(work + 0x22), -1) << "not rebuilt";
        } else {
            expected.push_back({s0::fn::velm_object_release_resources, shot, 1, 0});
            expected.push_back({s0::fn::velm_object_part_create_model, shot, 0, next});
            expected.push_back({s0::fn::velm_object_part_set_animation, shot, 0, next});
            if (next == 2) {
                expected.push_back({s3::fn::velm_player_projectile_lock_clear, 0, 0, 0});
            }
            EXPECT_EQ(mem.s16(work + 0x22), c.stage + 1);
        }
        EXPECT_EQ(calls, expected);
    }
    calls.clear();
    const std::uint32_t shot = projectile(5, 83);
    ram.mem().set_s16(work_of(ram.mem(), shot) + 0x34, 0);
    const InSlice in{mid_tick()};
    EXPECT_EQ(hook(kExpiry), 0);
    EXPECT_EQ(ram.mem().s16(work_of(ram.mem(), shot) + 0x34), 0) << "a mid-tick slice leaves the stage";
    EXPECT_TRUE(calls.empty());
}

// Inside the slices' pass the preview runs the grab for the slice; a grab that let go skips its
// sprite step, and one that let go in the tick's last slice is set up again on the game's road.
TEST_F(ProjectileExpiry, TheGrabRunsForTheSliceAndIsSetUpAgainWhenItLetGoAtTheTicksEnd) {
    struct Case {
        const char* name;
        bool at_tick_end;
        bool lets_go;
        std::int32_t answer;
        int set_ups;
    };
    const Case cases[] = {
        {"reaching, mid-tick", false, false, 0, 0},
        {"reaching, tick's end", true, false, 0, 0},
        {"let go mid-tick", false, true, 1, 0},
        {"let go at the tick's end", true, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        set_up_runs = 0;
        const std::uint32_t grab = projectile(6, 105);
        grab_lets_go = c.lets_go;
        ctx.r[reg::a0] = 0x4444;
        const InSlice in{c.at_tick_end ? tick_end() : mid_tick()};
        EXPECT_EQ(hook(kExpiry), c.answer);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].routine, kGrabRoutine);
        EXPECT_EQ(calls[0].a0, grab);
        EXPECT_EQ(calls[0].a1, work_of(ram.mem(), grab));
        EXPECT_EQ(ctx.r[reg::a0], 0x4444u) << "on a copy of the registers";
        EXPECT_FALSE(preview_state().kind105_routine_pass);
        EXPECT_EQ(set_up_runs, c.set_ups);
    }
}

// Outside the slices' pass the expiry is the game's; inside it, a pass that lost its world or its
// slice leaves the loop.
TEST_F(ProjectileExpiry, APassWithoutItsWorldOrSliceLeavesTheLoop) {
    projectile(3, 90);
    animation_ended = true;
    EXPECT_EQ(hook(kExpiry), 2) << "no slice";
    {
        const InSlice in{tick_end()};
        ram.mem().set_s32(pool_record(1) + 0x94, 68);
        EXPECT_EQ(hook(kExpiry), 2) << "not running";
        ram.mem().set_s32(pool_record(1) + 0x94, 1);
        preview_state().projectiles_pass = false;
        EXPECT_EQ(hook(kExpiry), 0) << "the game's own pass";
    }
    EXPECT_TRUE(calls.empty());
}

// The grab's own end test inside the preview's run for a slice reports an end the model simulation
// saw in this tick; the game's pass over the grabs and the game outside a slice test it themselves.
TEST_F(ProjectileExpiry, TheGrabsEndTestReportsAnEndSeenInThisTick) {
    struct Case {
        const char* name;
        bool routine_pass;
        bool flights_pass;
        bool slice;
        std::uint64_t sampled_tick;
        std::int32_t answer;
    };
    const Case cases[] = {
        {"seen in this tick", true, false, true, kTick, 1},
        {"seen in the tick before", true, false, true, kTick - 1, 0},
        {"the game's own run", false, false, true, kTick, 0},
        {"the pass over the grabs", true, true, true, kTick, 0},
        {"no slice", true, false, false, kTick, 0},
    };
    const std::uint32_t grab = projectile(6, 105);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sampled_in(grab, c.sampled_tick);
        GameplayPreviewState& state = preview_state();
        state.kind105_routine_pass = c.routine_pass;
        state.kind105_pass = c.flights_pass;
        std::optional<InSlice> in;
        if (c.slice) {
            in.emplace(mid_tick());
        }
        EXPECT_EQ(hook(kGrabEnd), c.answer);
        state.kind105_routine_pass = false;
        state.kind105_pass = false;
    }
}

// A grab launched in a slice (its record in s1, its work block in s0) is born at the slice's end,
// takes its first step at once through the preview's run of its routine, and a catch made in that
// step is kept by the model simulation.
TEST_F(ProjectileExpiry, ALaunchedGrabTakesItsFirstStepAndKeepsItsCatch) {
    const std::uint32_t grab = projectile(7, 105);
    const std::uint32_t work = work_of(ram.mem(), grab);
    const std::uint32_t caught = make_object(14, 120, 0x801ED020);
    ram.mem().set_u32(work + 0x48, caught);
    ctx.r[reg::v0] = 1;
    const InSlice in{mid_tick()};
    EXPECT_EQ(hook(kLaunch105), 0);
    ASSERT_EQ(calls.size(), 3u);
    const std::vector<Call> expected{
        {kGrabRoutine, grab, work, 0},
        {s0::fn::velm_object_part_advance_anim, grab, 0, std::bit_cast<std::uint32_t>(3.0f)},
        {s0::fn::velm_object_part_sprite_anim_step, grab, 1, 0},
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(preview_state().projectile_births[7].birth, kTick * kThreeFieldTick + 2 * kField);
    EXPECT_TRUE(native_preview_kind105_capture_holds(ram.rdram(), work));

    calls.clear();
    ctx.r[reg::s1] = ctx.r[reg::s0];
    EXPECT_EQ(hook(kLaunch105), 0);
    EXPECT_TRUE(calls.empty()) << "the work block in s1 is no launch of a grab";
}

// The game's own projectile pass hands the projectiles to the preview, and the grabs reaching back
// with a catch take their tick's step there on the preview's road, time hidden.
TEST_F(ProjectileExpiry, TheGamesOwnPassRunsTheGrabsReachingBack) {
    const std::uint32_t back = projectile(8, 105);
    ram.mem().set_s16(work_of(ram.mem(), back) + 0x34, 2);
    const std::uint32_t out = projectile(9, 105);
    ram.mem().set_s16(work_of(ram.mem(), out) + 0x34, 0);
    std::optional<std::uint64_t> tick_seen;
    test_support::add_guest_function(kGrabRoutine, [&](std::uint8_t*, guest_context* c) {
        note(kGrabRoutine, c, 2);
        EXPECT_TRUE(preview_state().kind105_pass);
        if (const SimulationSlice* slice = velm::native_time::native_time_current_slice()) {
            tick_seen = slice->tick_index;
        }
    });
    struct Case {
        const char* name;
        bool projectiles_pass;
        bool set_up_run;
        bool running;
        std::size_t runs;
    };
    const Case cases[] = {
        {"the game's own pass", false, false, true, 1},
        {"the slices' pass", true, false, true, 0},
        {"the set-up run", false, true, true, 0},
        {"not running", false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        GameplayPreviewState& state = preview_state();
        state.projectiles_pass = c.projectiles_pass;
        state.projectile_init_pass = c.set_up_run;
        state.projectiles_family = false;
        ram.mem().set_s32(pool_record(1) + 0x94, c.running ? 1 : 68);
        {
            const InSlice in{mid_tick()};
            EXPECT_EQ(hook(kProjectilesEntry), 0);
        }
        ASSERT_EQ(calls.size(), c.runs);
        if (c.runs != 0) {
            EXPECT_EQ(calls[0].a0, back);
            EXPECT_TRUE(state.projectiles_family);
        }
        state.projectile_init_pass = false;
    }
    EXPECT_FALSE(tick_seen.has_value()) << "the slice is hidden from the grab's run";
}

}  // namespace projectile_expiry_test
}  // namespace preview_test
