// The jabs and the reaching grab: each tick put back at the player's hand and pushed out from
// there; the jabs reach farther every tick and end after eight with an effect ahead, the grab's
// reach follows its animation, turns back at a wall and carries a touched pickup at its tip.
// Float results bit for bit against projectile_hand_and_homing_steps.py.
#include "game/section03/projectile_jabs_and_grab.h"
#include "game/section00/rumble.h"
#include "game/section03/effect_creators.h"
#include "game/section03/hook_sites.h"
#include "game/section03/world_globals.h"
#include "projectile_routine_fixture.h"
#include "runtime/native_hooks/projectiles.h"
#include "runtime/native_hooks/simulation_time.h"
#include "runtime/native_hooks/world_module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace projectile_jabs_and_grab_test {

using namespace game::section03;
using section03_test::bits;
using section03_test::FloatCall;
using section03_test::ProjectileRoutineTest;
namespace rumble = game::section00::rumble;

constexpr std::uint32_t kProjectileLock = 0x8021D4C0;
constexpr std::uint16_t kSparkKind = 401;

bool g_in_slice = false;
bool g_tick_ends = true;

class HandProjectileTest : public ProjectileRoutineTest {
protected:
    HandProjectileTest() {
        g_in_slice = false;
        g_tick_ends = true;
        mem.set_f64(kJab101ScaleStep, 0.1);
        mem.set_f64(kJab101Radians, std::numbers::pi / 185);
        mem.set_f64(kJab103ScaleStep, 0.15);
        mem.set_f64(kJab103Radians, std::numbers::pi / 195);
        mem.set_f64(kGrabMirrorFactor, 0.5);
        mem.set_f64(kGrabEffectRadians, std::numbers::pi / 165);
        mem.set_f64(kGrabHoldRadians, std::numbers::pi / 155);
        velm_native_in_continuous_slice.install([] { return g_in_slice; });
        velm_native_slice_ends_source_tick.install([] { return g_tick_ends; });
        player = make_object(3);
        mem.set_u32(kPlayerObject, record(player).address());
        record(player).rotation_y = 30.5f;
        record(player).rotation_x = 12.25f;
        place(player, -500.0f, 60.0f, 0.0f);
        // Distinct rows for the jabs' two hand points; the grab's point 2 is the player's place.
        const std::int16_t rows[][3] = {{12, 34, -56}, {-78, 9, 21}};
        for (std::uint32_t k = 0; k < 2; ++k) {
            for (std::uint32_t i = 0; i < 3; ++i) {
                mem.set_s16(kProjectileSpawnPoints + kProjectileSpawnPointRowSize * (3 + k) + 2 * i, rows[k][i]);
            }
        }
        const std::vector<std::uint16_t> spark = objects({object(kSparkKind)});
        for (std::size_t i = 0; i < spark.size(); ++i) {
            mem.set_u16(effect_template::kListC + 2 * static_cast<std::uint32_t>(i), spark[i]);
        }
    }

    // The world's spark, made since the last look: it is released again.
    bool spark_made() const {
        bool made = false;
        for (std::int32_t slot = kFirstWorldObjectSlot; slot < kPoolSlots; ++slot) {
            if (record(slot).state != 0 && work(slot).kind == static_cast<std::int16_t>(kSparkKind)) {
                record(slot).state = 0;
                made = true;
            }
        }
        return made;
    }
    std::int32_t player = 0;
};

class JabTest : public HandProjectileTest {
protected:
    JabTest() { start_jab(101); }
    void start_jab(std::uint16_t kind) {
        shot = make_shot(kind);
        progress() = 18;
        w().speed = 5.0f;
        speed_step() = 5;
        other_hand() = 0;
        model_scale() = 1.0f;
    }
    GuestField<std::int16_t> progress() const { return GuestField<std::int16_t>{{mem, w().address() + 0x34}}; }
    GuestField<std::int16_t> speed_step() const { return GuestField<std::int16_t>{{mem, w().address() + 0x36}}; }
    GuestField<std::int16_t> other_hand() const { return GuestField<std::int16_t>{{mem, w().address() + 0x38}}; }
    GuestField<float> model_scale() const { return GuestField<float>{{mem, w().address() + 0x58}}; }
};

TEST_F(JabTest, EachTickTheJabStandsAtTheHandPushedFartherAlongThePlayersAim) {
    struct Case {
        std::int16_t other_hand;
        std::int32_t point;
        float scale_before;
        std::uint32_t scale_after;
    };
    const Case cases[] = {{0, 3, 1.0f, 0x3F666666}, {1, 4, 0.3f, 0x3E4CCCCE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        start_jab(101);
        other_hand() = c.other_hand;
        model_scale() = c.scale_before;
        const section03_test::FloatCall hand = hand_point(c.point);
        run(velm_projectile_update_101);
        EXPECT_EQ(bits(model_of(shot).opacity), bits(c.scale_before)) << "part 0 shows the scale before the step";
        EXPECT_EQ(bits(model_scale()), c.scale_after);
        EXPECT_EQ(bits(w().speed), bits(10.0f));
        EXPECT_EQ((std::array{bits(r().rotation_y), bits(w().heading), bits(r().rotation_x), bits(w().pitch)}),
                  (std::array{bits(30.5f), bits(30.5f), bits(12.25f), bits(12.25f)}));
        EXPECT_EQ(progress(), 21);
        // Put at the hand point, then moved by the flight velocity of speed 10 along the aim.
        EXPECT_EQ(
            (std::array{bits(r().x), bits(r().y), bits(r().z)}),
            (std::array{bits(hand.x + w().velocity_x), bits(hand.y + w().velocity_y), bits(hand.z + w().velocity_z)}));
        EXPECT_LT(w().velocity_y, 0.0f) << "the aim's pitch points down";
        EXPECT_GT(w().velocity_x, 0.0f);
    }
}

TEST_F(JabTest, AfterEightTicksTheNinthMakesTheEndEffectAheadShakesAndReleases) {
    struct Case {
        std::uint16_t kind;
        guest_func routine;
        std::uint32_t creator;
        std::uint32_t scale_after_first;
        std::uint32_t x, z;
    };
    const Case cases[] = {
        {101, velm_projectile_update_101, fn::velm_projectile_create_102, 0x3F666666, 0x42E6B494, 0xC1C17A5C},
        {103, velm_projectile_update_103, fn::velm_projectile_create_104, 0x3F59999A, 0x42E54F79, 0xC1BE6558},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        start_jab(c.kind);
        forget_created();
        mem.set_s32(rumble::kFramesLeft, 0);
        std::vector<float> speeds;
        for (int tick = 0; tick < 8; ++tick) {
            run(c.routine);
            if (tick == 0) {
                EXPECT_EQ(bits(model_scale()), c.scale_after_first);
            }
            speeds.push_back(w().speed);
        }
        EXPECT_EQ(speeds, (std::vector<float>{10, 15, 20, 25, 30, 35, 40, 45}));
        EXPECT_EQ(progress(), 42);
        EXPECT_TRUE(created().empty());
        EXPECT_FALSE(released());
        place(shot, 100.5f, 20.0f, -50.25f);
        r().rotation_y = 30.5f;
        run(c.routine);
        ASSERT_EQ(created().size(), 1u);
        EXPECT_EQ(calls_to(c.creator), 1u);
        EXPECT_EQ((std::array{bits(created()[0].x), bits(created()[0].y), bits(created()[0].z), bits(created()[0].w)}),
                  (std::array{c.x, bits(20.0f), c.z, bits(30.5f)}));
        EXPECT_EQ((std::array{mem.s32(rumble::kFramesLeft), mem.s32(rumble::kOnLength), mem.s32(rumble::kOffLength)}),
                  (std::array{8, 2, 2}));
        EXPECT_TRUE(released());
    }
}

struct ScalarCall {
    std::uint32_t model, owner, value;
    double increment;
    bool operator==(const ScalarCall&) const = default;
};
std::vector<ScalarCall> g_preceding;
std::vector<ScalarCall> g_updates;
std::vector<std::array<std::uint32_t, 2>> g_unscoped;
guest_func g_unscoped_function = nullptr;

TEST_F(JabTest, InsideASliceTheGrowingValuesAreTheModelSimulationsAndTheMoveRunsUnscoped) {
    g_in_slice = true;
    g_tick_ends = false;
    g_preceding.clear();
    g_updates.clear();
    g_unscoped.clear();
    velm_native_model_scalar_preceding.install(
        [](std::uint8_t*, std::uint32_t model, std::uint32_t owner, float value, double inc) {
            g_preceding.push_back({model, owner, bits(value), inc});
            return 0.75f;
        });
    velm_native_model_scalar_update.install(
        [](std::uint8_t*, std::uint32_t model, std::uint32_t owner, float value, double inc) {
            g_updates.push_back({model, owner, bits(value), inc});
            return value + 0.5f;
        });
    velm_native_call_without_scope.install([](std::uint8_t* rdram, guest_context* c, guest_func f) {
        g_unscoped.push_back({static_cast<std::uint32_t>(c->r[reg::a0]), static_cast<std::uint32_t>(c->r[reg::a1])});
        g_unscoped_function = f;
        f(rdram, c);
    });
    model_scale() = 0.875f;
    run(velm_projectile_update_101);
    const std::uint32_t model = r().part_handle(0);
    const std::uint32_t blk = w().address();
    EXPECT_EQ(g_preceding, (std::vector<ScalarCall>{{model, blk + 0x58, bits(0.875f), -0.1}}));
    EXPECT_EQ(bits(model_of(shot).opacity), bits(0.75f)) << "part 0 shows the value at the tick's start";
    EXPECT_EQ(g_updates,
              (std::vector<ScalarCall>{{model, blk + 0x58, bits(0.875f), -0.1}, {model, blk + 0x00, bits(5.0f), 5.0}}));
    EXPECT_EQ(bits(model_scale()), bits(1.375f));
    EXPECT_EQ(bits(w().speed), bits(5.5f));
    EXPECT_EQ(g_unscoped, (std::vector<std::array<std::uint32_t, 2>>{{r().address(), blk}}));
    EXPECT_EQ(g_unscoped_function, &velm_projectile_move) << "the move itself runs";
    EXPECT_EQ(progress(), 18) << "the progress waits for the tick's end";
    g_tick_ends = true;
    run(velm_projectile_update_101);
    EXPECT_EQ(progress(), 21);

    progress() = 42;
    g_tick_ends = false;
    run(velm_projectile_update_101);
    EXPECT_TRUE(created().empty());
    EXPECT_FALSE(released()) << "the end waits for the tick's end";
}

class GrabTest : public HandProjectileTest {
protected:
    GrabTest() {
        shot = make_shot(105);
        mem.set_s32(kProjectileLock, 1);
        animation_length() = 48;
        w().heading = 75.5f;
        model_of(shot).flags = 0;
    }
    GuestField<std::int16_t> grab_state() const { return GuestField<std::int16_t>{{mem, w().address() + 0x34}}; }
    GuestField<std::int16_t> mirrored() const { return GuestField<std::int16_t>{{mem, w().address() + 0x36}}; }
    GuestField<std::int16_t> animation_length() const { return GuestField<std::int16_t>{{mem, w().address() + 0x3A}}; }
    GuestField<std::uint32_t> held() const { return GuestField<std::uint32_t>{{mem, w().address() + 0x48}}; }
    void at_frame(float time) const { model_of(shot).time = time; }
    void touch(std::int32_t slot, std::int16_t type) const {
        w().contact_slot = static_cast<std::int16_t>(slot);
        w().contact_type = type;
    }
};

TEST_F(GrabTest, TheReachFollowsTheAnimationFrameByTheTable) {
    // Stopped at heading 0, the grab's own effect stands at the hand plus (0, R - 18) scaled by the
    // game's cosine of 0.
    struct Case {
        float time;
        std::uint32_t tip_z;
    };
    const Case cases[] = {
        {0.0f, 0x00000000},  {3.0f, 0x41500031},  {6.0f, 0x4278003A},   {9.0f, 0x4304001F},  {12.0f, 0x434A002F},
        {15.0f, 0x43880020}, {18.0f, 0x43AB0028}, {21.0f, 0x43B5002A},  {24.0f, 0x43BF002D}, {27.0f, 0x43B5002A},
        {30.0f, 0x43AB0028}, {33.0f, 0x43880020}, {36.0f, 0x434A002F},  {39.0f, 0x4304001F}, {42.0f, 0x4278003A},
        {45.0f, 0x41500031}, {48.0f, 0x00000000}, {24.75f, 0x43BF002D}, {-0.5f, 0x00000000}, {1.0f, 0xC1900022},
        {4.5f, 0xC1900022},  {-3.0f, 0xC1900022}, {51.0f, 0xC1900022},
    };
    record(player).rotation_y = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        shot = make_shot(105);
        animation_length() = 48;
        forget_created();
        grab_state() = kGrabStopped;
        at_frame(c.time);
        run(velm_s3_core_801D05A8);
        ASSERT_EQ(created().size(), 1u);
        EXPECT_EQ((std::array{bits(created()[0].x), bits(created()[0].y), bits(created()[0].z)}),
                  (std::array{bits(-500.0f), bits(60.0f), c.tip_z}));
        EXPECT_EQ(bits(r().rotation_y), bits(0.0f)) << "the player's heading";
    }
}

TEST_F(GrabTest, AWallTurnsTheReachBackFromTheMirroredFrameAndLeavesAnEffectAtTheTip) {
    struct Case {
        const char* what;
        float time;
        float hand_x;
        bool touch_only;
        bool mirrors;
        std::int16_t mirrored_frame;
    };
    // Heading 90: reach 150 from x 0 and reach 380 from x -200 both end inside the block.
    const Case cases[] = {
        {"a wall at frame 9", 9.0f, 0.0f, false, true, 42},
        {"a wall at frame 27: half the length is not beyond it", 27.0f, -200.0f, false, false, 0},
        {"touching a world object that is not a pickup", 9.0f, -500.0f, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shot = make_shot(105);
        animation_length() = 48;
        w().heading = 90.0f;
        forget_created();
        at_frame(c.time);
        place(player, c.hand_x, 60.0f, 0.0f);
        touch(c.touch_only ? other : -1, 1);
        run(velm_s3_core_801D05A8);
        EXPECT_EQ(grab_state(), c.touch_only ? kGrabReaching : kGrabEffectMade);
        if (c.touch_only) {
            EXPECT_TRUE(created().empty());
            continue;
        }
        EXPECT_EQ(mirrored(), c.mirrored_frame);
        EXPECT_EQ(bits(model_of(shot).time), bits(c.mirrors ? static_cast<float>(c.mirrored_frame) : c.time));
        ASSERT_EQ(created().size(), 1u);
        EXPECT_EQ(bits(created()[0].y), bits(60.0f));
    }
}

TEST_F(GrabTest, TheOwnEffectStandsEighteenShortOfTheReachAndTheSparkAtTheHand) {
    place(player, -40.5f, 12.0f, 60.25f);
    record(player).rotation_y = 75.5f;
    at_frame(9.0f);
    grab_state() = kGrabStopped;
    run(velm_s3_core_801D05A8);
    ASSERT_EQ(created().size(), 1u);
    EXPECT_EQ((std::array{bits(created()[0].x), bits(created()[0].y), bits(created()[0].z)}),
              (std::array{0x42B4A8B8u, bits(12.0f), 0x429B94EDu}));
    EXPECT_EQ(grab_state(), kGrabEffectMade);

    shot = make_shot(105);
    animation_length() = 48;
    forget_created();
    at_frame(9.0f);
    grab_state() = kGrabStopped;
    w().contact_flag = 1;
    run(velm_s3_core_801D05A8);
    EXPECT_TRUE(created().empty());
    EXPECT_TRUE(spark_made());
    EXPECT_EQ(grab_state(), kGrabEffectMade);
}

TEST_F(GrabTest, ATouchedPickupIsHeldAtTheTipAndFollowsThePlayersHeading) {
    place(player, -40.5f, 12.0f, 60.25f);
    record(player).rotation_y = 75.5f;
    place(other, 1.0f, 77.0f, 2.0f);
    at_frame(24.0f);
    touch(other, kContactPickup);
    run(velm_s3_core_801D05A8);
    EXPECT_EQ(held(), record(other).address());
    EXPECT_EQ(grab_state(), kGrabHolding);
    EXPECT_EQ(bits(model_of(shot).time), bits(24.0f)) << "half the length is not beyond frame 24";
    EXPECT_TRUE(created().empty());
    EXPECT_EQ((std::array{bits(record(other).x), bits(record(other).y), bits(record(other).z)}),
              (std::array{0x43B39613u, bits(77.0f), 0x4298EBA6u}))
        << "400 ahead at frame 24; its height is its own";

    record(player).rotation_y = 200.25f;
    at_frame(27.0f);
    touch(-1, 0);
    run(velm_s3_core_801D05A8);
    EXPECT_EQ((std::array{bits(record(other).x), bits(record(other).y), bits(record(other).z)}),
              (std::array{0xC3AB15B2u, bits(77.0f), 0xC32AD31Fu}));
    EXPECT_EQ(grab_state(), kGrabHolding);
}

TEST_F(GrabTest, TheGrabEndsWhenItsAnimationHasEndedAndClearsTheLock) {
    struct Case {
        const char* what;
        bool ended, tick_ends, suppressed;
        bool released;
    };
    const Case cases[] = {
        {"still running", false, true, false, false},
        {"ended", true, true, false, true},
        {"ended, but not at the tick's end", true, false, false, false},
        {"ended, but the preview holds the end back", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shot = make_shot(105);
        mem.set_s32(kProjectileLock, 1);
        model_of(shot).flags = c.ended ? game::section00::velm_model_instance::kEnded : 0;
        g_tick_ends = c.tick_ends;
        static bool suppressed;
        suppressed = c.suppressed;
        velm_native_reach_end_suppressed.install([] { return suppressed; });
        run(velm_s3_core_801D05A8);
        EXPECT_EQ(released(), c.released);
        EXPECT_EQ(mem.s32(kProjectileLock), c.released ? 0 : 1);
    }
}

std::vector<std::array<std::uint32_t, 3>> g_sites;
std::int32_t g_answer = 0;

TEST_F(GrabTest, InsideASliceThePreviewMayReportTheEndAtItsSite) {
    g_in_slice = true;
    g_sites.clear();
    velm_native_preview_hook.install([](std::uint8_t*, guest_context* c, std::uint32_t site) {
        g_sites.push_back({site, static_cast<std::uint32_t>(c->r[reg::s0]), static_cast<std::uint32_t>(c->r[reg::s1])});
        return g_answer;
    });
    ctx.r[reg::s0] = 0x1234;
    ctx.r[reg::s1] = 0x5678;
    g_answer = 0;
    run(velm_s3_core_801D05A8);
    EXPECT_FALSE(released());
    EXPECT_EQ(g_sites, (std::vector<std::array<std::uint32_t, 3>>{{site::kGrabEndSite, w().address(), r().address()}}));
    EXPECT_EQ((std::array{ctx.r[reg::s0], ctx.r[reg::s1]}), (std::array<std::uint64_t, 2>{0x1234, 0x5678}));
    g_answer = 1;
    run(velm_s3_core_801D05A8);
    EXPECT_TRUE(released());
    EXPECT_EQ(mem.s32(kProjectileLock), 0);

    g_sites.clear();
    g_in_slice = false;
    shot = make_shot(105);
    run(velm_s3_core_801D05A8);
    EXPECT_TRUE(g_sites.empty()) << "outside a slice the site is not met";
    EXPECT_FALSE(released());
}

std::vector<std::uint32_t> g_registered;
bool g_target_valid = true;
std::vector<std::uint32_t> g_reach_times;

TEST_F(GrabTest, WhileThePreviewReRunsTheGrabItsReachAndHoldAreThePreviews) {
    g_registered.clear();
    g_reach_times.clear();
    velm_native_in_native_flight_update.install([] { return true; });
    record(player).rotation_y = 0.0f;
    velm_native_reach_value.install([](std::uint8_t*, float time) {
        g_reach_times.push_back(bits(time));
        return 125.5f;
    });
    velm_native_grab_register.install([](std::uint8_t*, std::uint32_t w) { g_registered.push_back(w); });
    velm_native_grab_target_valid.install([](std::uint8_t*, std::uint32_t) { return g_target_valid; });
    g_target_valid = true;
    at_frame(10.5f);
    touch(other, kContactPickup);
    place(other, 5.0f, 6.0f, 7.0f);
    run(velm_s3_core_801D05A8);
    EXPECT_EQ(g_reach_times, std::vector<std::uint32_t>{bits(10.5f)});
    EXPECT_EQ(g_registered, std::vector<std::uint32_t>{w().address()});
    EXPECT_EQ(held(), record(other).address());
    EXPECT_EQ((std::array{bits(record(other).x), bits(record(other).y), bits(record(other).z)}),
              (std::array{bits(-500.0f), bits(6.0f), 0x42FB003Bu}))
        << "held at the tip of the interpolated reach";

    g_target_valid = false;
    place(other, 5.0f, 6.0f, 7.0f);
    run(velm_s3_core_801D05A8);
    EXPECT_EQ(held(), 0u);
    EXPECT_EQ(bits(record(other).x), bits(5.0f)) << "an invalid target is let go where it is";
}

TEST_F(GrabTest, WhileTheNativePreviewDefersTheGrabNothingHappens) {
    velm_native_reach_deferred.install([] { return true; });
    model_of(shot).flags = game::section00::velm_model_instance::kEnded;
    place(shot, 1.25f, 2.5f, 3.75f);
    run(velm_s3_core_801D05A8);
    EXPECT_TRUE(last_calls().empty());
    EXPECT_EQ(bits(r().x), bits(1.25f));
    EXPECT_FALSE(released());
}

}  // namespace projectile_jabs_and_grab_test
