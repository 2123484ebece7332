// Section 37's missile (kind 448), growth (kind 449) and back effect (kind 450): the missile's
// flight once released (speeds 20 to 45, homing for 21 frames, ended by a wall), its spin once its
// animation is over, and the ends that wait for the creature to let its children go.
#include "game/section37/back_parts.h"
#include "game/section03/object_orientation.h"
#include "section37_world.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section37_test {
namespace {

using namespace game::section37;

class Section37BackParts : public Section37World {
protected:
    Section37BackParts() {
        stand_ins({fn3::velm_object_set_scale, fn0::velm_object_stop_sound, fn0::velm_object_part_start_sprite_anim});
        enter(1);
    }
    GuestField<float> value() const { return {mem, work.address() + 0x58}; }
};

TEST_F(Section37BackParts, AReleasedMissileSpeedsUpHomesFor21FramesAndEndsAtAWall) {
    work.kind = 448;
    // Held on the creature first, then released.
    velm_object_record{mem, game::section03::object_record_address(50)}.work = 0x80560000;
    work.parent = 50;
    ChildPoolWorldTest::tick(fn37::velm_s37_missile_update);
    work.parent = -1;
    const std::size_t turns_before = calls_to(fn3::velm_object_turn_toward_player).size();
    std::vector<float> speeds;
    for (int frame = 0; frame < 25; ++frame) {
        ChildPoolWorldTest::tick(fn37::velm_s37_missile_update);
        speeds.push_back(work.speed);
    }
    EXPECT_EQ(speeds[0], 20.0f);
    EXPECT_EQ(speeds[4], 40.0f);
    EXPECT_EQ(speeds[5], 45.0f);
    EXPECT_EQ(speeds[24], 45.0f);
    EXPECT_EQ(calls_to(fn3::velm_object_turn_toward_player).size() - turns_before, 21u);
    EXPECT_EQ(sounds(), std::vector<std::uint32_t>{242});
    EXPECT_EQ(object.state, 1);
    blocked = 1;
    ChildPoolWorldTest::tick(fn37::velm_s37_missile_update);
    EXPECT_EQ(object.state, 10);
    ChildPoolWorldTest::tick(fn37::velm_s37_missile_update);
    EXPECT_EQ(object.state, velm_object_record::kFree) << "destroyed the next frame";
}

TEST_F(Section37BackParts, TheMissileSpinsOnlyOnceItsAnimationIsOver) {
    work.kind = 448;
    mem.set_f64(kMissileSpinFactor, 2.0);
    ChildPoolWorldTest::tick(fn37::velm_s37_missile_update);
    EXPECT_EQ(bits(object.rotation_z.get()), 0u);
    ended = 1;
    std::vector<float> rates;
    for (int frame = 0; frame < 7; ++frame) {
        ChildPoolWorldTest::tick(fn37::velm_s37_missile_update);
        rates.push_back(value());
    }
    // 1 doubled until 35 or more: 2, 4, .., 64, then it stays.
    EXPECT_EQ(rates, (std::vector<float>{2.0f, 4.0f, 8.0f, 16.0f, 32.0f, 64.0f, 64.0f}));
}

TEST_F(Section37BackParts, ChildrenInState10WaitForTheCreatureToLetThemGo) {
    const std::uint32_t parent = game::section03::object_record_address(50);
    velm_object_record{mem, parent}.work = 0x80560000;
    for (const std::uint32_t kind_update : {fn37::velm_s37_growth_update, fn37::velm_s37_back_effect_update}) {
        const std::size_t gone = destroyed();
        work.parent = 50;
        object.state = 10;
        ChildPoolWorldTest::tick(kind_update);
        EXPECT_EQ(destroyed(), gone) << "still held";
        work.parent = -1;
        ChildPoolWorldTest::tick(kind_update);
        EXPECT_EQ(destroyed(), gone + 1);
    }
}

TEST_F(Section37BackParts, TheGrowthWithersToState10) {
    mem.set_f64(kGrowthStep, 0.25);
    mem.set_f64(kGrowthLimit, 0.5);
    object.state = 2;
    value() = 0.75f;
    object.scale_x = 1.0f;
    ChildPoolWorldTest::tick(fn37::velm_s37_growth_update);
    EXPECT_EQ(bits(value().get()), bits(0.5f));
    EXPECT_EQ(bits(object.scale_x.get()), bits(0.5f));
    ChildPoolWorldTest::tick(fn37::velm_s37_growth_update);
    EXPECT_EQ(object.state, 2);
    ChildPoolWorldTest::tick(fn37::velm_s37_growth_update);
    EXPECT_EQ(object.state, 10);
}

}  // namespace
}  // namespace section37_test
