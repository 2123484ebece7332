// The lobbed shots and their blasts on a projectile record: the bursts, the blasts' stages and
// scales, the chain of explosions, and how the native slices hold their once-per-tick steps back.
// Float results bit for bit against projectile_shots_steps.py.
#include "game/section03/projectile_lobbed_shots.h"
#include "projectile_shot_fixture.h"
#include "runtime/native_hooks/simulation_time.h"
#include "runtime/native_hooks/world_module.h"

#include "game/section03/hook_sites.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <vector>

namespace projectile_lobbed_shots_test {

using namespace game::section03;
using section03_test::bits;
using section03_test::ProjectileShotTest;

bool g_in_slice = false;
bool g_tick_ends = true;

class LobbedShotTest : public ProjectileShotTest {
protected:
    LobbedShotTest() {
        g_in_slice = false;
        g_tick_ends = true;
        velm_native_in_continuous_slice.install([] { return g_in_slice; });
        velm_native_slice_ends_source_tick.install([] { return g_tick_ends; });
        namespace c = lobbed_shot_constants;
        mem.set_f64(c::kBlastShrink, 0.15);
        mem.set_f64(c::kBlastFlashOff, 0.3);
        mem.set_f64(c::kBurstGrowth, 0.35);
        mem.set_f64(c::kBurstFadeFrom, 0.9);
        mem.set_f64(c::kBurstShrink, 0.4);
        mem.set_f64(c::kBurstReleaseAt, 0.05);
    }

    // A shot of `kind` in the open, rising at 20 under gravity 4, the lock held.
    void make_shot(std::int16_t kind) {
        clear_projectiles();
        make_projectile(kind);
        place_in_the_open(-500.0f, 100.0f, 0.0f);
        const velm_object_work w = work(kSlot);
        w.speed = 20.0f;
        w.velocity_y = 20.0f;
        w.gravity = 4.0f;
        mem.set_u32(kLockWord, 1);
    }

    void make_burst() {
        make_projectile(85);
        set_scale(0.05f);
        work(kSlot).value_float[4] = 0.5f;
    }
};

TEST_F(LobbedShotTest, TheBurstGrowsThenFadesItsModelAndEndsWhenSmallEnough) {
    struct Tick {
        std::uint32_t scale, model_scale;
    };
    // projectile_shots_steps.py, kind 85 tick by tick; the model scale starts at 0.5.
    const Tick ticks[] = {
        {0x3EC3D70A, 0x3F000000}, {0x3F193F7D, 0x3F000000}, {0x3F3D3611, 0x3F000000},
        {0x3F549658, 0x3F000000}, {0x3F63C820, 0x3F000000}, {0x3F6DA87B, 0x3E99999A},
        {0x3F7413EA, 0x3E3851EC}, {0x3F784025, 0x3DDD2F1B}, {0x3F7AF67E, 0x3D84B5DD},
    };
    make_burst();
    for (const Tick& t : ticks) {
        run(fn::velm_projectile_update_85);
        ASSERT_FALSE(released());
        const velm_object_record r = record(kSlot);
        EXPECT_EQ(bits(r.scale_x), t.scale);
        EXPECT_EQ(bits(r.scale_y), t.scale);
        EXPECT_EQ(bits(r.scale_z), t.scale);
        EXPECT_EQ(bits(work(kSlot).value_float[4]), t.model_scale);
        if (t.model_scale != bits(0.5f)) {
            EXPECT_EQ(bits(model().opacity), t.model_scale) << "the model shows the shrinking scale";
        }
    }
    run(fn::velm_projectile_update_85);
    EXPECT_TRUE(released()) << "the tenth tick leaves the model scale at or below 0.05";
}

double g_coefficient_asked = 0.0;
float g_tick_end_value = 0.0f;

TEST_F(LobbedShotTest, InsideASliceTheBurstUsesTheSlicesCoefficientsAndTheTicksEnd) {
    struct Case {
        const char* what;
        float tick_end_value;
        bool tick_ends;
        std::uint32_t model_scale;
        bool released;
    };
    // The growth and shrink coefficients halved by the hook; from 0.5 the growth gives 0x3F166666
    // and from 0.04 the shrink 0x3D03126E, below the release scale.
    const Case cases[] = {
        {"the tick will not end above the fade scale", 0.85f, true, bits(0.04f), false},
        {"fading, but the slice does not end the tick", 0.95f, false, 0x3D03126E, false},
        {"fading on the slice that ends the tick", 0.95f, true, 0x3D03126E, true},
    };
    velm_native_approach_coefficient.install([](double c) { return c / 2.0; });
    velm_native_source_tick_approach.install([](float value, float target, double c) {
        g_coefficient_asked = c;
        return value == std::bit_cast<float>(0x3F166666u) && target == 1.0f ? g_tick_end_value : -1.0f;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_burst();
        record(kSlot).scale_x = 0.5f;
        work(kSlot).value_float[4] = 0.04f;
        g_in_slice = true;
        g_tick_ends = c.tick_ends;
        g_tick_end_value = c.tick_end_value;
        run(fn::velm_projectile_update_85);
        EXPECT_EQ(g_coefficient_asked, 0.35) << "the tick's end is asked with the per-tick coefficient";
        EXPECT_EQ(released(), c.released);
        if (!c.released) {
            EXPECT_EQ(bits(record(kSlot).scale_x), 0x3F166666u);
            EXPECT_EQ(bits(work(kSlot).value_float[4]), c.model_scale);
        }
    }
}

std::vector<std::array<std::uint32_t, 3>> g_hop_sites;  // site, s1, s0

TEST_F(LobbedShotTest, AStruckShotHopsAndBurstsOnceTheHopHasSlowedToTen) {
    g_hop_sites.clear();
    velm_native_preview_hook.install([](std::uint8_t*, guest_context* c, std::uint32_t site) {
        g_hop_sites.push_back(
            {site, static_cast<std::uint32_t>(c->r[reg::s1]), static_cast<std::uint32_t>(c->r[reg::s0])});
        return 0;
    });
    make_shot(82);
    aim_at_block(20.0f, 25.0f);  // the wall is within its 30-unit probe
    const std::uint32_t shot = record(kSlot).address();
    const std::uint32_t shot_work = record(kSlot).work;
    run(fn::velm_projectile_update_82);
    const velm_object_work w = work(kSlot);
    EXPECT_EQ(w.counter[0], kLobHopping);
    EXPECT_EQ(bits(w.speed), bits(0.0f));
    EXPECT_EQ(bits(w.velocity_y), bits(50.0f));
    EXPECT_EQ(bits(w.gravity), bits(4.0f));
    EXPECT_EQ(g_hop_sites, (std::vector<std::array<std::uint32_t, 3>>{{site::kLobbedShotHopSite, shot, shot_work}}));
    // 46, 42, ... 14 stay up; the tenth hop tick slows it to 10.
    for (int tick = 1; tick < 10; ++tick) {
        run(fn::velm_projectile_update_82);
        ASSERT_FALSE(released()) << tick;
    }
    EXPECT_EQ(created_slot(83), -1);
    const float x = record(kSlot).x, z = record(kSlot).z;
    run(fn::velm_projectile_update_82);
    const float y = 116.0f + 46.0f + 42.0f + 38.0f + 34.0f + 30.0f + 26.0f + 22.0f + 18.0f + 14.0f + 10.0f;
    EXPECT_TRUE(released());
    const std::int32_t blast = created_slot(83);
    ASSERT_NE(blast, -1);
    EXPECT_EQ(bits(record(blast).x), bits(x));
    EXPECT_EQ(bits(record(blast).y), bits(y));
    EXPECT_EQ(bits(record(blast).z), bits(z));
    EXPECT_EQ(mem.u32(kLockWord), 1u) << "the blast frees the player to fire again";
    EXPECT_EQ(g_hop_sites.size(), 1u);
}

TEST_F(LobbedShotTest, TheLobbedShotBurstsByContactRangeOrWallsOnlyAsTheTickRuleAllows) {
    struct Case {
        const char* what;
        std::int16_t stage;
        bool wall, beyond, contact, tick_ends;
        std::int16_t stage_after;
        bool burst;
    };
    const Case cases[] = {
        {"contact in flight bursts at once", kLobFlying, false, false, true, false, kLobBurst, true},
        {"beyond the range", kLobFlying, false, true, false, true, kLobHopping, false},
        {"a wall inside a slice that does not end the tick", kLobFlying, true, false, false, false, kLobFlying, false},
        {"nothing in flight", kLobFlying, false, false, false, true, kLobFlying, false},
        {"a wall over the hop", kLobHopping, true, false, false, true, kLobBurst, true},
        {"the hop beyond the range", kLobHopping, false, true, false, true, kLobBurst, true},
        {"the hop still rising", kLobHopping, false, false, false, true, kLobHopping, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_shot(82);
        if (c.wall && c.stage == kLobHopping) {
            place_in_the_open(kBlockX, 150.0f, 0.0f);  // inside the block's reach above it
        } else if (c.wall) {
            aim_at_block(20.0f, 25.0f);
        }
        if (c.stage == kLobHopping) {
            work(kSlot).speed = 0.0f;
        }
        if (c.beyond) {
            launch_far_behind();
        }
        work(kSlot).counter[0] = c.stage;
        work(kSlot).contact_slot = static_cast<std::int16_t>(c.contact ? 45 : -1);
        g_tick_ends = c.tick_ends;
        run(fn::velm_projectile_update_82);
        EXPECT_EQ(released(), c.burst);
        EXPECT_EQ(created_slot(83) != -1, c.burst);
        if (!c.burst) {
            EXPECT_EQ(work(kSlot).counter[0], c.stage_after);
        }
    }
}

TEST_F(LobbedShotTest, TheFlatShotBurstsIntoItsBlastAndFreesTheLock) {
    struct Case {
        const char* what;
        float gap;  // to the block's face after the move
        bool beyond, contact, tick_ends, burst;
    };
    const Case cases[] = {
        {"a wall within 15", 12.5f, false, false, true, true},
        {"nothing", 500.0f, false, false, true, false},
        {"beyond the range", 500.0f, true, false, true, true},
        {"contact inside a slice", 500.0f, false, true, false, true},
        {"a wall inside a slice", 12.5f, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_shot(84);
        aim_at_block(20.0f, c.gap);
        record(kSlot).rotation_x = 12.5f;
        if (c.beyond) {
            launch_far_behind();
        }
        work(kSlot).contact_slot = static_cast<std::int16_t>(c.contact ? 31 : -1);
        g_tick_ends = c.tick_ends;
        mem.set_u32(kLockWord, 1);
        run(fn::velm_projectile_update_84);
        EXPECT_EQ(released(), c.burst);
        EXPECT_EQ(mem.u32(kLockWord), c.burst ? 0u : 1u);
        EXPECT_EQ(created_slot(85) != -1, c.burst);
        if (!c.burst) {
            EXPECT_EQ(bits(record(kSlot).rotation_x), bits(0.0f)) << "never shown tilted";
        }
    }
}

TEST_F(LobbedShotTest, TheExplodingShotBurstsAboveItselfByItsProbeSizeAndKeepsTheLock) {
    struct Case {
        const char* what;
        std::int16_t size, chained;
        float gap, lift;
        bool burst;
    };
    const Case cases[] = {
        {"charged, a wall within 15", 15, 1, 12.5f, 25.0f, true},
        {"plain, a wall within 10", 10, 0, 7.5f, 20.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_shot(88);
        aim_at_block(20.0f, c.gap);
        work(kSlot).counter[0] = c.size;
        work(kSlot).counter[1] = c.chained;
        mem.set_u32(kLockWord, 1);
        run(fn::velm_projectile_update_88);
        EXPECT_EQ(released(), c.burst);
        EXPECT_EQ(mem.u32(kLockWord), 1u);
        if (c.burst) {
            const std::int32_t blast = created_slot(89);
            ASSERT_NE(blast, -1);
            // The shot rose 16 under its gravity before it burst.
            EXPECT_EQ(bits(record(blast).y), bits(116.0f + c.lift));
            EXPECT_EQ(work(blast).counter[1], c.chained) << "the chain flag handed on";
            EXPECT_EQ(work(blast).counter[2], 0) << "the first generation";
        }
    }
}

TEST_F(LobbedShotTest, AChainMemberCountsDownOncePerTickThenSpawnsTheNextAroundTheOrigin) {
    make_projectile(89);
    const velm_object_work w = work(kSlot);
    record(kSlot).y = 7.5f;
    w.value_float[4] = -300.25f;
    w.value_float[5] = 412.5f;
    w.counter[0] = 1;
    w.counter[1] = kExplosionWaiting;
    w.counter[2] = 2;
    end_animation(false);
    g_tick_ends = false;
    g_in_slice = true;
    run(fn::velm_projectile_update_89);
    EXPECT_EQ(w.counter[0], 1) << "a slice that does not end the tick counts nothing";
    g_tick_ends = true;
    run(fn::velm_projectile_update_89);
    EXPECT_EQ(w.counter[0], 0);
    EXPECT_EQ(created_slot(89), -1);
    run(fn::velm_projectile_update_89);
    const std::int32_t next = created_slot(89);
    ASSERT_NE(next, -1);
    EXPECT_EQ(bits(work(next).value_float[4]), bits(-300.25f)) << "the chain's origin handed on";
    EXPECT_EQ(bits(work(next).value_float[5]), bits(412.5f));
    EXPECT_EQ(bits(record(next).y), bits(7.5f));
    EXPECT_EQ(work(next).counter[2], 3);
    EXPECT_EQ(work(next).counter[1], kExplosionWaiting);
    EXPECT_EQ(w.counter[1], kExplosionSpawned);
    record(next).state = 0;
    run(fn::velm_projectile_update_89);
    EXPECT_EQ(created_slot(89), -1) << "a member spawns once";

    w.counter[0] = 0;
    w.counter[1] = kExplosionWaiting;
    w.counter[2] = kLastExplosionGeneration;
    run(fn::velm_projectile_update_89);
    EXPECT_EQ(w.counter[1], kExplosionSpawned) << "the last generation spawns nothing but is marked";
    EXPECT_EQ(created_slot(89), -1);
}

TEST_F(LobbedShotTest, AnExplosionEndsWithItsAnimationAndOnlyTheChainsLastFreesTheLock) {
    struct Case {
        const char* what;
        std::int16_t chain, generation;
        bool in_slice, ended, released, lock_freed;
    };
    const Case cases[] = {
        {"a single explosion", kExplosionSingle, 0, false, true, true, true},
        {"a member that spawned the next", kExplosionSpawned, 2, false, true, true, false},
        {"the chain's last", kExplosionSpawned, 4, false, true, true, true},
        {"still playing", kExplosionSingle, 0, false, false, false, false},
        {"a waiting member inside a slice", kExplosionWaiting, 1, true, true, false, false},
        {"a single explosion inside a slice", kExplosionSingle, 0, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_projectile(89);
        work(kSlot).counter[0] = 5;
        work(kSlot).counter[1] = c.chain;
        work(kSlot).counter[2] = c.generation;
        end_animation(c.ended);
        mem.set_u32(kLockWord, 1);
        g_in_slice = c.in_slice;
        g_tick_ends = !c.in_slice;
        run(fn::velm_projectile_update_89);
        EXPECT_EQ(released(), c.released);
        EXPECT_EQ(mem.u32(kLockWord), c.lock_freed ? 0u : 1u);
    }
}

TEST_F(LobbedShotTest, TheBlastPlaysItsFourStagesFreesTheLockAtTheThirdAndEndsAfterTheFourth) {
    make_projectile(83);
    const velm_object_work w = work(kSlot);
    mem.set_u32(kLockWord, 1);
    for (std::int16_t stage = 1; stage <= 3; ++stage) {
        SCOPED_TRACE(stage);
        end_animation(true);
        g_in_slice = true;
        run(fn::velm_projectile_update_83);
        EXPECT_EQ(w.counter[0], stage - 1) << "no stage change inside a slice";
        g_in_slice = false;
        run(fn::velm_projectile_update_83);
        EXPECT_EQ(w.counter[0], stage);
        EXPECT_EQ(w.collision_box, stage) << "the stage's copy";
        EXPECT_EQ(mem.u32(kLockWord), stage >= 2 ? 0u : 1u);
        EXPECT_EQ(model().flags & game::section00::velm_model_instance::kEnded, 0) << "a fresh model";
    }
    end_animation(true);
    run(fn::velm_projectile_update_83);
    EXPECT_TRUE(released());
}

TEST_F(LobbedShotTest, TheBlastShrinksInItsLastStageAndStopsFlashingWhenSmall) {
    // projectile_shots_steps.py, kind 83 from model scale 0.8.
    const std::uint32_t scales[] = {0x3F2E147B, 0x3F13F7CF, 0x3EFB8BAD, 0x3ED5D053, 0x3EB5BDE0, 0x3E9A7AFE, 0x3E834EF2};
    make_projectile(83);
    const velm_object_work w = work(kSlot);
    w.counter[0] = 3;
    w.value_float[4] = 0.8f;
    w.hit_flash = 1;
    end_animation(false);
    for (std::size_t tick = 0; tick < std::size(scales); ++tick) {
        run(fn::velm_projectile_update_83);
        EXPECT_EQ(bits(w.value_float[4]), scales[tick]);
        EXPECT_EQ(bits(model().opacity), scales[tick]);
        EXPECT_EQ(w.hit_flash, tick + 1 < std::size(scales) ? 1 : 0);
    }
    EXPECT_FALSE(released());
}

}  // namespace projectile_lobbed_shots_test
