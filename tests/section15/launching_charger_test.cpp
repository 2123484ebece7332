// Kind 332, the charger that launches its two riders, run tick by tick through its behaviour
// routine and its contact routine.
#include "game/section15/launching_charger.h"
#include "../stage_overlays/enemy_world.h"
#include "game/section03/object_creation.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace launching_charger_test {

namespace fn3 = game::section03::fn;

constexpr std::uint32_t kBehaviour = 0x8021F5D0;
constexpr std::uint32_t kContact = 0x8021EA94;
constexpr std::uint32_t kRiderWork[2] = {0x80511000, 0x80512000};

class ChargerTest : public stage_overlay_test::EnemyWorldTest {
protected:
    ChargerTest() : EnemyWorldTest(velm_section15_definition()) {
        stand_ins({fn3::velm_object_detach_child, game::section00::fn::velm_object_set_rotation_axis_order,
                   fn3::velm_object_destroy_with_drop});
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        stand_in(fn3::velm_object_create_child, [this](std::uint8_t*, guest_context* c) {
            c->r[2] = rider_record(static_cast<std::uint32_t>(c->r[5])).address();
        });
        for (std::uint32_t side = 0; side < 2; ++side) {
            rider_record(side).work = kRiderWork[side];
            work.child[side] = -1;
            rider(side).counter[0] = 77;
        }
    }
    void tick() { call().call_at(kBehaviour); }
    void touch(std::int32_t code) {
        mem.set_s32(game::section03::kContactCode, code);
        call().call_at(kContact);
    }
    game::section00::velm_object_record rider_record(std::uint32_t side) const {
        return {mem, game::section03::object_record_address(41 + static_cast<std::int32_t>(side))};
    }
    game::section03::velm_object_work rider(std::uint32_t side) const { return {mem, kRiderWork[side]}; }
    std::vector<float> turn_steps() const {
        std::vector<float> found;
        for (const auto& c : calls_to(fn3::velm_object_turn_toward_player)) {
            found.push_back(std::bit_cast<float>(c.args[1]));
        }
        return found;
    }

    float player_angle = 0.0f;
};

TEST_F(ChargerTest, WaitingItTakesNoDamageAndIsOnlyPushed) {
    player_distance = 400.0f;
    enter(1);
    tick();
    EXPECT_EQ(work.contact_handling, 1) << "no-damage flag";
    // Its hits arrive as code 2, which the standard contact ignores.
    work.hit_flash = 3;
    touch(2);
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(work.first_call, 1);
    EXPECT_EQ(work.hit_flash, 3);
    // A push: speed 7, dropping by 1 a tick until the heading returns to the yaw.
    object.rotation_y = 45.0f;
    contact = 1;
    reversed = 200.0f;
    tick();
    contact = 0;
    EXPECT_EQ(work.speed, 7.0f);
    EXPECT_EQ(work.heading, 200.0f);
    for (int t = 0; t < 7; ++t) {
        tick();
    }
    EXPECT_EQ(work.speed, 0.0f);
    EXPECT_EQ(work.heading, 45.0f);
    EXPECT_EQ(work.counter[1], 0);
    // Within 400 it wakes and can be hurt.
    player_distance = 399.0f;
    tick();
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(work.contact_handling, 0);
    touch(1);
    EXPECT_EQ(work.hit_flash, 30);
}

TEST_F(ChargerTest, ItRepeatsItsSetUpUntilTheWakingAnimationEnds) {
    player_distance = 700.0f;
    enter(2);
    work.speed = 4.0f;
    for (int t = 0; t < 3; ++t) {
        tick();
        EXPECT_EQ(work.first_call, 0);
        EXPECT_EQ(work.speed, 0.0f);
    }
    EXPECT_EQ(turn_steps(), (std::vector<float>{5.0f, 5.0f, 5.0f}));
    ended = 1;
    tick();
    EXPECT_EQ(work.first_call, 1);
    EXPECT_EQ(work.counter[0], 2);
    EXPECT_EQ(work.speed, 20.0f);
    EXPECT_EQ(animations_started(), std::vector<std::uint32_t>{2});
}

TEST_F(ChargerTest, ItRunsBrakesReaimsAndRunsAgain) {
    player_distance = 700.0f;
    ended = 1;
    enter(2);
    std::vector<float> speeds;
    for (int t = 0; t < 35; ++t) {
        tick();
        speeds.push_back(work.speed);
    }
    // 14 ticks at 20, braking by 2 from the 15th, re-aiming from the 25th, and 5 faster a tick
    // from the 7th tick of the re-aim until 15 or more; then the run starts again at 20.
    std::vector<float> want(14, 20.0f);
    for (float s = 18.0f; s >= 0.0f; s -= 2.0f) {
        want.push_back(s);
    }
    want.insert(want.end(), 6, 0.0f);
    want.insert(want.end(), {5.0f, 10.0f, 15.0f, 15.0f, 20.0f});
    EXPECT_EQ(speeds, want);
    EXPECT_EQ(work.counter[0], 2);
}

TEST_F(ChargerTest, BeyondAThousandItLeavesAndWaitsWhenItsAnimationEnds) {
    player_distance = 700.0f;
    ended = 1;
    enter(2);
    tick();
    ended = 0;
    player_distance = 1000.0f;
    tick();
    EXPECT_EQ(work.counter[0], 4);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{2, 4}));
    EXPECT_EQ(object.state, 2);
    ended = 1;
    tick();
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(work.first_call, 0);
}

TEST_F(ChargerTest, CloseByAndAimedItRaisesARiderOnEachSideForTheEmptySlots) {
    struct Case {
        float way_off;  // heading minus the angle to the player
        std::int16_t held;
        std::vector<std::uint32_t> created;
    };
    const std::vector<Case> cases{
        {30.0f, -1, {0, 1}}, {-30.0f, -1, {0, 1}}, {31.0f, -1, {}}, {-31.0f, -1, {}}, {0.0f, 9, {1}},
    };
    for (const Case& c : cases) {
        const std::size_t before = calls_to(fn3::velm_object_create_child).size();
        player_distance = 300.0f;
        enter(3);
        work.child[0] = c.held;
        work.child[1] = -1;
        turned = 100.0f;
        player_angle = 100.0f - c.way_off;
        tick();
        std::vector<std::uint32_t> sides;
        const auto all = calls_to(fn3::velm_object_create_child);
        for (auto made = all.begin() + static_cast<std::ptrdiff_t>(before); made != all.end(); ++made) {
            EXPECT_EQ(made->args[2], game::section15::kKind332RiderList);
            sides.push_back(made->args[1]);
            EXPECT_EQ(rider(made->args[1]).counter[0], static_cast<std::int16_t>(made->args[1]));
        }
        EXPECT_EQ(sides, c.created) << c.way_off;
        EXPECT_EQ(work.counter[0], c.created.empty() ? 0 : 1) << c.way_off;
    }
}

TEST_F(ChargerTest, TheRidersAreReleasedWhenTheLiftEndsAndItChargesWhenThePlayerLeaves) {
    player_distance = 300.0f;
    enter(3);
    tick();
    ASSERT_EQ(work.counter[0], 1);
    work.child[0] = 3;
    work.child[1] = 4;
    tick();
    EXPECT_TRUE(calls_to(fn3::velm_object_detach_child).empty());
    ended = 1;
    tick();
    const auto released = calls_to(fn3::velm_object_detach_child);
    ASSERT_EQ(released.size(), 2u);
    EXPECT_EQ(released[0].args[1], 0u);
    EXPECT_EQ(released[1].args[1], 1u);
    EXPECT_EQ(work.counter[0], 0);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{3, 2}));
    player_distance = 400.0f;
    tick();
    EXPECT_EQ(object.state, 2);
}

TEST_F(ChargerTest, DefeatedItReleasesItsRidersSpinsAndShrinksAway) {
    mem.set_f64(game::section15::kKind332LastScale, 0.5);
    mem.set_f64(game::section15::kKind332ShrinkStep, 0.25);
    mem.set_f64(game::section15::kKind332SizeStep, 1.5);
    work.child[1] = 6;
    object.scale_x = 1.0f;
    object.rotation_y = 340.0f;
    work.shadow_size = 10.0f;
    enter(10);
    tick();
    const auto released = calls_to(fn3::velm_object_detach_child);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].args[1], 1u);
    EXPECT_EQ(object.rotation_y, 10.0f);
    EXPECT_EQ(object.scale_x, 0.75f);
    EXPECT_EQ(object.scale_y, 0.75f);
    EXPECT_EQ(object.scale_z, 0.75f);
    EXPECT_EQ(work.shadow_size, 8.5f);
    tick();
    EXPECT_EQ(object.scale_x, 0.5f);
    EXPECT_TRUE(calls_to(fn3::velm_object_destroy_with_drop).empty());
    tick();
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 1u);
    EXPECT_EQ(object.scale_x, 0.5f);
}

}  // namespace launching_charger_test
