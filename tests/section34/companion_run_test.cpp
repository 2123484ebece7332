// Section 34's companions on their attack run: the drop off and glide, companion 0's closing orbit
// with its volleys, companion 1's outer orbit that stops in its windows and its charge across the
// arena and back, on the object library stood in (twin_world.h).
#include "game/section34/companions.h"
#include "game/section34/pending.h"
#include "game/section_definitions.h"
#include "twin_world.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace companion_run_test {

using namespace twin_test;
namespace site34 = game::section34::site;

constexpr std::uint32_t kFirstSnapUpper = 0x80229358;
constexpr std::uint32_t kFirstSnapLower = 0x80229360;
constexpr std::uint32_t kOrbitFactor = 0x80229350;

class CompanionRunTest : public TwinWorld {
protected:
    CompanionRunTest() : TwinWorld(velm_section34_definition(), kSection34Tables) { object.state = 2; }
    void run0() { call().call(velm_s34_k411_sortie); }
    void run1() { call().call(velm_s34_remaining_8021EB1C); }
    std::int16_t sub_state() const { return work.counter[0]; }
};

TEST_F(CompanionRunTest, ItDropsOffGlidesAndTakesItsOrbitWhereItStands) {
    work.first_call = 0;
    object.rotation_y = 340.0f;
    run0();
    EXPECT_EQ(sub_state(), 0);  // animation 14 still playing
    ended = 1;
    run0();
    EXPECT_EQ(sub_state(), 1);
    EXPECT_EQ(work.speed, 25.0f);
    EXPECT_EQ(work.heading, 30.0f);
    EXPECT_EQ(work.vertical_speed, 15.0f);
    EXPECT_EQ(work.pitch, 90.0f);
    object.x = -300.0f;
    object.z = 400.0f;
    corner_angle = 323.0f;
    for (int i = 0; i < 9; ++i) {
        run0();
    }
    EXPECT_EQ(work.speed, 25.0f);
    run0();
    EXPECT_EQ(work.speed, 0.0f);  // from the tenth glide frame on
    for (int i = 0; i < 9; ++i) {
        run0();
    }
    EXPECT_EQ(sub_state(), 1);
    run0();
    EXPECT_EQ(sub_state(), 2);
    EXPECT_EQ(work.heading, 340.0f);
    EXPECT_EQ(work.value_float[4], 500.0f);
    EXPECT_EQ(work.value_float[5], 323.0f);
    EXPECT_EQ(work.counter[1], 30);
}

TEST_F(CompanionRunTest, CompanionZeroClosesTo600AndFiresAPairEverySixtyFrames) {
    work.counter[0] = 2;
    work.counter[1] = 30;
    work.value_float[4] = 603.0f;
    work.value_float[5] = 1.0f;
    turned = 12.0f;
    for (int i = 0; i < 29; ++i) {
        run0();
    }
    EXPECT_TRUE(groups.empty());
    run0();  // the thirtieth orbit frame
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].list, 0x80229094u);
    EXPECT_EQ(groups[0].yaw, 12.0f);
    EXPECT_EQ((velm_object_work{mem, kGroupWork}.speed), 20.0f);  // the second of the pair
    EXPECT_EQ(work.value_float[4], 599.0f);  // 601 is still above 600; 599 is the first that is not
    EXPECT_EQ(values_at(site34::kCompanion0OrbitRadiusSite).size(), 2u);
    EXPECT_EQ(work.value_float[5], 316.0f);  // 1.0 less 1.5 a frame, 30 frames
    EXPECT_EQ(object.rotation_y, 12.0f);
    for (int i = 0; i < 60; ++i) {
        run0();
    }
    EXPECT_EQ(groups.size(), 4u);
}

TEST_F(CompanionRunTest, CompanionOneOrbitsOutTo800AndStopsInItsWindow) {
    set_double(kFirstSnapUpper, 92.0);
    set_double(kFirstSnapLower, 88.0);
    set_double(kOrbitFactor, 0.0174533);
    work.counter[0] = 2;
    work.value_float[4] = 797.0f;
    work.value_float[5] = 86.5f;
    run1();
    EXPECT_EQ(work.value_float[4], 802.0f);
    EXPECT_EQ(work.value_float[5], 88.0f);  // on the bound: not inside
    EXPECT_EQ(sub_state(), 2);
    const float x = object.x;
    run1();
    EXPECT_EQ(work.value_float[4], 802.0f);
    EXPECT_EQ(work.value_float[5], 90.0f);
    EXPECT_EQ(sub_state(), 3);
    EXPECT_NE(object.x, x);  // placed by the angle before the snap
    run1();
    EXPECT_EQ(sub_state(), 3);  // waits for the creature's command
}

TEST_F(CompanionRunTest, CompanionOneChargesWeavingBouncesBrakesBackAndStopsOnItsTarget) {
    const float wobble_sine = 0.4f;
    stand_in(fn0::velm_sinf, [&](std::uint8_t*, guest_context* c) { guest_set_fpr_s(c, 0, wobble_sine); });
    work.counter[0] = 4;
    object.x = 300.0f;
    object.z = 0.0f;
    work.value_float[5] = 90.0f;
    player_angle = 250.0f;
    run1();
    EXPECT_EQ(work.counter[2], 1);
    EXPECT_EQ(work.value_float[6], -300.0f);
    EXPECT_EQ(work.value_float[5], 270.0f);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{19}));
    EXPECT_EQ(work.speed, 30.0f);
    EXPECT_EQ(work.counter[3], 30);
    EXPECT_EQ(work.heading, 260.0f);  // 25 times the sine of the wobble about the player's 250
    EXPECT_EQ(object.rotation_y, 260.0f);

    blocked = 1;
    bounced = 70.0f;
    run1();
    EXPECT_EQ(work.counter[2], 2);
    EXPECT_EQ(work.heading, 70.0f);
    blocked = 0;
    // Braking: the target lies at 270 from here; from yaw 260 the turn is +5 a frame.
    corner_angle = 270.0f;
    object.rotation_y = 260.0f;
    run1();
    EXPECT_EQ(object.rotation_y, 265.0f);
    EXPECT_EQ(work.speed, 29.0f);
    run1();
    run1();
    EXPECT_EQ(object.rotation_y, 270.0f);  // within 5: the direction itself
    for (int i = 0; i < 27; ++i) {
        run1();
    }
    EXPECT_EQ(work.counter[2], 3);
    EXPECT_EQ(work.speed, 30.0f);
    EXPECT_EQ(work.heading, 270.0f);
    object.x = -280.0f;
    object.z = 10.0f;
    run1();
    EXPECT_EQ(object.x, -300.0f);
    EXPECT_EQ(object.z, 0.0f);
    EXPECT_EQ(work.speed, 0.0f);
    EXPECT_EQ(work.counter[2], 0);
    EXPECT_EQ(sub_state(), 3);
}

}  // namespace companion_run_test
