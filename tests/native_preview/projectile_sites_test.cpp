// The projectile sites of the call-site hook: the state change of each projectile in the preview's
// passes and in the game's own, the launches of the jabs and the player's probe ahead.
#include "native/preview/call_site_hook.h"

#include "preview_fixture.h"

#include "game/section00/object_parts.h"
#include "game/section00/sprite_anims.h"

#include <bit>
#include <vector>

namespace preview_test {
namespace projectile_sites_test {

constexpr std::uint32_t kStateChange = 0x801D1130;
constexpr std::uint32_t kLaunch101 = 0x801CFA80;
constexpr std::uint32_t kProbeBefore = 0x801C12D0;
constexpr std::uint32_t kProbeAfter = 0x801C12D8;
constexpr std::uint32_t kJabRoutine101 = 0x801CFA94;
constexpr std::uint32_t kShotRoutine90 = 0x801CD86C;
// A shot that ends with its animation, which the slices time.
constexpr std::uint32_t kShotRoutine92 = 0x801CDAE4;
constexpr std::uint64_t kField = 1'000'000'000;

class ProjectileSites : public PreviewFixture {
protected:
    ProjectileSites() { begin(); }

    std::int32_t hook(std::uint32_t key) { return native_preview_call_site_hook(ram.rdram(), &ctx, key); }

    // A live projectile of `kind` in `slot`, its kind's routine in the projectile table.
    std::uint32_t projectile(std::uint32_t slot, std::int16_t kind, std::uint32_t routine) const {
        const GuestMemory mem = ram.mem();
        const std::uint32_t record = projectile_record(slot);
        const std::uint32_t work = kWorkBase + 0x9000 + 0x100 * slot;
        const std::uint32_t model = kModelBase + 0x9000 + 0x100 * slot;
        mem.set_s32(record + 0x94, 3);
        mem.set_u32(record + 0x98, work);
        mem.set_u32(record + 0x74, model);
        mem.set_s16(work + 0x20, kind);
        mem.set_u32(s3::kProjectileKindTable + 8u * static_cast<std::uint32_t>(kind), routine);
        register_model(model, 500 + slot);
        return record;
    }
    void in_s1(std::uint32_t record) {
        ctx.r[reg::s1] = guest_sext32(record);
        ctx.r[reg::s0] = guest_sext32(ram.mem().u32(record + 0x98));
    }
    // The slot as the slice step found it at the start of the slice.
    static void known_at_slice_start(std::uint32_t slot, std::uint32_t record, std::uint8_t* rdram) {
        GameplayPreviewState& state = preview_state();
        const GuestMemory mem{rdram};
        state.projectile_slice_works[slot] = mem.u32(record + 0x98);
        state.projectile_slice_serials[slot] = model_serial(mem.u32(record + 0x74));
        state.projectile_births[slot] = native_make_projectile_birth_record(rdram, record, 7 * kThreeFieldTick);
    }

    // A slice of one field in the middle of tick 8 of a three-field tick.
    static SimulationSlice mid_tick() { return {kField, kThreeFieldTick, 8, kField}; }
    static constexpr std::uint64_t kMidTickStart = 8 * kThreeFieldTick + kField;
};

// In the set-up run a projectile born in the slice is registered once, from the slice's end; the
// jabs and the reaching grab keep the game's state-change code.
TEST_F(ProjectileSites, TheSetUpRunRegistersAProjectileBornInTheSliceOnce) {
    struct Case {
        const char* name;
        std::int16_t kind;
        std::uint32_t routine;
        bool known;
        std::int32_t first;
        bool registered;
    };
    const Case cases[] = {
        {"a new shot", 90, kShotRoutine90, false, 0, true},
        {"a new jab", 101, kJabRoutine101, false, 1, true},
        {"a shot known at the slice's start", 90, kShotRoutine90, true, 1, false},
        {"a shot whose table word was patched", 90, 0x801CD870, false, 1, false},
    };
    // The set-up run's flag is the run's own to clear; the flush leaves it.
    struct SetUpRun {
        SetUpRun() { preview_state().projectile_init_pass = true; }
        ~SetUpRun() { preview_state().projectile_init_pass = false; }
    } const set_up;
    const InSlice in{mid_tick()};
    std::uint32_t slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t record = projectile(++slot, c.kind, c.routine);
        in_s1(record);
        if (c.known) {
            known_at_slice_start(slot, record, ram.rdram());
        }
        EXPECT_EQ(hook(kStateChange), c.first);
        const GameplayPreviewState& state = preview_state();
        EXPECT_EQ(state.projectile_adoption[slot] != 0, c.registered);
        if (c.registered) {
            EXPECT_EQ(state.projectile_adoption_works[slot], ram.mem().u32(record + 0x98));
            EXPECT_EQ(state.projectile_births[slot].birth, kMidTickStart + kField) << "born at the slice's end";
            EXPECT_EQ(hook(kStateChange), 1) << "registered once";
        }
    }
    in_s1(projectile_record(20));
    EXPECT_EQ(hook(kStateChange), 1) << "past the projectile slots";
}

// Inside a slice only projectiles known at the tick's start change state, in their own scope; the
// others, and every projectile outside a running preview, wait for the game's own pass.
TEST_F(ProjectileSites, ASlicesPassChangesTheStateOnlyOfProjectilesKnownAtTheTicksStart) {
    struct Case {
        const char* name;
        bool known;
        bool running;
        std::int32_t answer;
    };
    const Case cases[] = {
        {"known at the tick's start", true, true, 0},
        {"born in this tick", false, true, 1},
        {"the preview not running", true, false, 1},
    };
    preview_state().projectiles_pass = true;
    std::uint32_t slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t record = projectile(++slot, 92, kShotRoutine92);
        in_s1(record);
        if (c.known) {
            known_at_slice_start(slot, record, ram.rdram());
        }
        ram.mem().set_s32(pool_record(1) + 0x94, c.running ? 1 : 68);
        const InSlice in{mid_tick()};
        EXPECT_EQ(hook(kStateChange), c.answer);
        const SimulationSlice* seen = velm::native_time::native_time_current_slice();
        ASSERT_NE(seen, nullptr);
        // The projectile's scope counts its age from its birth a tick before.
        EXPECT_EQ(seen->tick_index, c.answer == 0 ? 1u : 8u);
        native_preview_end_projectile_scopes();
    }
}

// The game's own pass leaves the projectiles whose end the slices time to them, and takes the step
// of a plain one itself.
TEST_F(ProjectileSites, TheGamesOwnPassLeavesTheProjectilesTheSlicesDrive) {
    const std::uint32_t shot = projectile(1, 92, kShotRoutine92);
    const std::uint32_t patched = projectile(2, 91, 0x801CD86C);
    const std::uint32_t plain = projectile(3, 90, kShotRoutine90);
    in_s1(shot);
    EXPECT_EQ(hook(kStateChange), 1);
    in_s1(patched);
    EXPECT_EQ(hook(kStateChange), 0);
    in_s1(plain);
    EXPECT_EQ(hook(kStateChange), 0);
    ram.mem().set_s32(pool_record(1) + 0x94, 68);
    in_s1(shot);
    EXPECT_EQ(hook(kStateChange), 0) << "without a running preview the game runs every projectile";
}

// A jab launched inside a slice is born at the slice's end, also mid-tick, and takes its first
// step at once on a copy of the registers: its routine, then part 0's animation by 3 frames and
// the sprite step of part 1.
TEST_F(ProjectileSites, ALaunchedJabIsBornAtTheSlicesEndAndTakesItsFirstStep) {
    const std::uint32_t jab = projectile(4, 101, kJabRoutine101);
    const std::uint32_t work = ram.mem().u32(jab + 0x98);
    std::vector<std::vector<std::uint32_t>> calls;
    std::uint32_t step = 0;
    const auto record_call = [&calls, &step](std::uint32_t address) {
        return [&calls, &step, address](std::uint8_t*, guest_context* c) {
            calls.push_back(
                {address, static_cast<std::uint32_t>(c->r[reg::a0]), static_cast<std::uint32_t>(c->r[reg::a1])});
            step = static_cast<std::uint32_t>(c->r[reg::a2]);
            c->r[reg::a0] = 0;
        };
    };
    const std::uint32_t advance = s0::fn::velm_object_part_advance_anim;
    const std::uint32_t sprite = s0::fn::velm_object_part_sprite_anim_step;
    test_support::add_guest_function(kJabRoutine101, record_call(kJabRoutine101));
    test_support::add_guest_function(advance, record_call(advance));
    test_support::add_guest_function(sprite, record_call(sprite));
    ctx.r[reg::s0] = guest_sext32(jab);
    ctx.r[reg::s1] = guest_sext32(work);
    ctx.r[reg::a0] = 0x1234;
    ctx.r[reg::v0] = 0;
    const InSlice in{mid_tick()};
    EXPECT_EQ(hook(kLaunch101), 0);
    EXPECT_TRUE(calls.empty()) << "nothing launched";
    ctx.r[reg::v0] = 1;
    EXPECT_EQ(hook(kLaunch101), 0);
    const std::vector<std::vector<std::uint32_t>> expected{
        {kJabRoutine101, jab, work},
        {advance, jab, 0},
        {sprite, jab, 1},
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(step, std::bit_cast<std::uint32_t>(3.0f)) << "the animation's step, as the sprite step found a2";
    EXPECT_EQ(preview_state().projectile_births[4].birth, kMidTickStart + kField);
    EXPECT_EQ(ctx.r[reg::a0], 0x1234) << "the game's registers are its own";
    calls.clear();
    ctx.r[reg::s0] = guest_sext32(pool_record(1));
    EXPECT_EQ(hook(kLaunch101), 0);
    EXPECT_TRUE(calls.empty()) << "a record outside the projectile slots is no launch";
}

// A projectile the probe's follow-up routine launched or replaced ages from the slice's start; the
// others keep their births.
TEST_F(ProjectileSites, TheProbeAheadRestartsOnlyTheProjectilesItsFollowUpLaunched) {
    struct Case {
        const char* name;
        std::int32_t player_state;
        bool restarted;
    };
    const Case cases[] = {{"probing", 24, true}, {"standing", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t kept = projectile(1, 90, kShotRoutine90);
        known_at_slice_start(1, kept, ram.rdram());
        ram.mem().set_s32(projectile_record(2) + 0x94, 0);
        preview_state().projectile_births[2] = {};
        ram.mem().set_s32(pool_record(1) + 0x94, c.player_state);
        preview_state().player_pass = true;
        const InSlice in{mid_tick()};
        EXPECT_EQ(hook(kProbeBefore), 0);
        projectile(2, 90, kShotRoutine90);  // the follow-up launches a shot
        EXPECT_EQ(hook(kProbeAfter), 0);
        const GameplayPreviewState& state = preview_state();
        EXPECT_EQ(state.projectile_births[1].birth, 7 * kThreeFieldTick);
        EXPECT_EQ(state.projectile_births[2].birth, c.restarted ? kMidTickStart : 0u);
        EXPECT_EQ(state.probe.birth_keys[2], c.restarted ? kMidTickStart : 0u);
        preview_state().probe = {};
    }
}

}  // namespace projectile_sites_test
}  // namespace preview_test
