// Kinds 264 and 265, the walkers: the wander's turn every 8 ticks, the chase's speeding up and
// braking, kind 265's crouch before its leap and a descent that meets no ground, and the spin of
// the down state. Each equation site is met before its store, the old value still in guest RAM.
#include "game/section05/walkers.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_update.h"
#include "section05_fixture.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section05_walkers_test {

namespace fn3 = game::section03::fn;

// What the equation hook saw: its site, the word at the store's address and the value in f0.
struct SiteSeen {
    std::uint32_t site;
    float in_ram;
    float stored;
    bool operator==(const SiteSeen&) const = default;
};
std::vector<SiteSeen> g_seen;

class WalkersTest : public section05_test::Section05Test {
protected:
    WalkersTest() {
        g_seen.clear();
        g_heading = work.address() + 0x04;
        g_yaw = object.address() + 0x10;
        g_speed = work.address();
        velm_native_enemy_equation_hook.install([](std::uint8_t* rdram, guest_context* c, std::uint32_t site) {
            const GuestMemory m{rdram};
            const std::uint32_t at = site == 0x8022D880                         ? g_heading
                                     : site == 0x8022DA64 || site == 0x8022DAA8 ? g_speed
                                                                                : g_yaw;
            g_seen.push_back({site, m.f32(at), guest_fpr_s(c, 0)});
        });
        stand_in(fn3::velm_object_destroy_with_drop);
        stand_in(fn3::velm_object_probe_collision, [this](std::uint8_t*, guest_context* c) {
            mem.set_f32(static_cast<std::uint32_t>(c->r[5]), ground);
            c->r[2] = probe_result;
        });
    }
    void tick(std::uint32_t behaviour) { call().call_at(behaviour); }

    std::uint32_t probe_result = 0;
    static inline std::uint32_t g_heading = 0;
    static inline std::uint32_t g_yaw = 0;
    static inline std::uint32_t g_speed = 0;
};

constexpr std::uint32_t kKind264 = 0x8022DC90;
constexpr std::uint32_t kKind265 = 0x8022E52C;

TEST_F(WalkersTest, Kind264TurnsTenDegreesEveryEightTicksWhileItWanders) {
    work.first_call = 0;
    work.heading = 20.0f;
    for (int t = 1; t <= 17; ++t) {
        tick(kKind264);
        const float expected = t < 8 ? 20.0f : t < 16 ? 30.0f : 40.0f;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(work.heading)),
                  std::bit_cast<std::uint32_t>(expected))
            << "tick " << t;
        EXPECT_EQ(object.rotation_y, expected) << "tick " << t;
    }
    EXPECT_EQ(work.speed, 7.0f);
    EXPECT_EQ(g_seen, (std::vector<SiteSeen>{{0x8022D880, 20.0f, 30.0f},
                                             {0x8022D884, 20.0f, 30.0f},
                                             {0x8022D880, 30.0f, 40.0f},
                                             {0x8022D884, 30.0f, 40.0f}}));
    EXPECT_EQ(object.state, 1);
}

TEST_F(WalkersTest, Kind264BrakesOnceThePlayerHasLeftAndDoesNotSpeedUpAgainInTheSameChase) {
    mem.set_f64(game::section05::kChaseAcceleration, 0.75);
    object.state = 2;
    work.first_call = 0;
    work.speed = 10.0f;
    // The player near, gone, and near again: 10.75, then 0.68 less twice (in single precision).
    const float distances[] = {100.0f, 1000.0f, 100.0f};
    const std::uint32_t speeds[] = {0x412C0000, 0x41211EB8, 0x41163D70};
    for (int t = 0; t < 3; ++t) {
        player_distance = distances[t];
        tick(kKind264);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(work.speed)), speeds[t]) << "tick " << t;
    }
    EXPECT_EQ(work.counter[0], 1);
    ASSERT_EQ(g_seen.size(), 3u);
    EXPECT_EQ(g_seen[0], (SiteSeen{0x8022DA64, 10.0f, std::bit_cast<float>(speeds[0])}));
    EXPECT_EQ(g_seen[1], (SiteSeen{0x8022DAA8, std::bit_cast<float>(speeds[0]), std::bit_cast<float>(speeds[1])}));
    EXPECT_EQ(g_seen[2].site, 0x8022DAA8u);
}

TEST_F(WalkersTest, Kind264AlreadyAtWalkingSpeedWhenThePlayerLeavesWandersAgainOnThatTick) {
    object.state = 2;
    work.first_call = 1;
    work.speed = 6.5f;
    player_distance = 1000.0f;
    tick(kKind264);
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(work.counter[0], 0);
    EXPECT_EQ(work.speed, 6.5f);
}

TEST_F(WalkersTest, Kind265CrouchesSixTicksThenLeaps) {
    object.state = 2;
    work.first_call = 0;
    ground = 5000.0f;  // never high enough to hover
    player_distance = 100.0f;
    for (int t = 1; t <= 7; ++t) {
        tick(kKind265);
        EXPECT_EQ(work.speed, t < 7 ? 0.0f : 9.0f) << "tick " << t;
        EXPECT_EQ(work.velocity_y, t < 7 ? 0.0f : 7.5f) << "tick " << t;
    }
    EXPECT_EQ(work.counter[1], 1);
    EXPECT_EQ(work.counter[0], 7);
}

TEST_F(WalkersTest, Kind265DescendingOverNoGroundKeepsFalling) {
    object.state = 2;
    work.first_call = 1;
    work.counter[1] = 3;
    work.speed = 9.0f;
    object.y = 300.0f;
    for (int t = 0; t < 3; ++t) {
        tick(kKind265);
    }
    EXPECT_EQ(work.counter[1], 3);
    EXPECT_EQ(work.velocity_y, -7.5f);
    EXPECT_EQ(object.y, 300.0f);
    probe_result = 1;
    tick(kKind265);
    EXPECT_EQ(work.counter[1], 4);
    EXPECT_EQ(work.velocity_y, 0.0f);
    EXPECT_EQ(work.speed, 0.0f);
}

class SpinAwayTest : public WalkersTest,
                     public ::testing::WithParamInterface<std::pair<std::uint32_t, std::uint32_t>> {};

TEST_P(SpinAwayTest, SpinsFortyFiveDegreesATickAndIsDestroyedOnTheSeventeenth) {
    const auto [behaviour, site] = GetParam();
    enter(10);
    object.rotation_y = 0.0f;
    work.velocity_x = 1.0f;
    work.velocity_y = 2.0f;
    work.velocity_z = 3.0f;
    for (int t = 1; t <= 17; ++t) {
        EXPECT_TRUE(calls_to(fn3::velm_object_destroy_with_drop).empty()) << "destroyed before tick " << t;
        tick(behaviour);
        EXPECT_EQ(object.rotation_y, static_cast<float>(45 * t % 360)) << "tick " << t;
        EXPECT_EQ(g_seen.back(),
                  (SiteSeen{site, static_cast<float>(45 * (t - 1) % 360), static_cast<float>(45 * t % 360)}));
    }
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 1u);
    EXPECT_EQ(work.velocity_x, 0.0f);
    EXPECT_EQ(work.velocity_y, 0.0f);
    EXPECT_EQ(work.velocity_z, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, SpinAwayTest,
                         ::testing::Values(std::pair{kKind264, 0x8022DC5Cu}, std::pair{kKind265, 0x8022E4F8u}));

}  // namespace section05_walkers_test
