// Section 37's rider (kind 451) and alternate body (kind 447): the rider lands on the creature
// only at full size and then lets it go on, rides it, and shrinks away once beaten; the alternate
// body follows the creature whole and ends once detached.
#include "game/section37/rider.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "section37_world.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section37_test {
namespace {

using namespace game::section37;

constexpr std::int32_t kParentSlot = 50;
constexpr std::uint32_t kParentWork = 0x80560000;

class Section37Rider : public Section37World {
protected:
    Section37Rider() {
        stand_ins({fn3::velm_object_set_vertical_motion, fn3::velm_object_set_scale});
        answer(fn3::velm_object_fall_and_land, landing);
        parent.work = kParentWork;
        mem.fill(kParentWork, 0, 0xF4);
        work.parent = kParentSlot;
        work.kind = 451;
        mem.set_f64(kRiderGrowTarget, 1.5);
        mem.set_f64(kRiderGrowFraction, 0.5);
        mem.set_f64(kRiderFallScale, 0.7);
        enter(1);
    }
    void tick() { ChildPoolWorldTest::tick(fn37::velm_s37_rider_update); }

    const velm_object_record parent{mem, game::section03::object_record_address(kParentSlot)};
    std::uint32_t landing = 1;
};

TEST_F(Section37Rider, ItLandsOnlyAtFullSizeAndThenLetsTheCreatureGoOn) {
    // 0.05 grows to 0.775 (past the fall scale 0.7: the fall starts), then 1.1375, then 1.0.
    tick();
    EXPECT_EQ(bits(object.scale_x.get()), bits(0.775f));
    EXPECT_EQ(calls_to(fn3::velm_object_set_vertical_motion).size(), 1u);
    const auto resumed = calls_to(fn0::velm_object_part_set_anim_paused);
    ASSERT_EQ(resumed.size(), 1u);
    EXPECT_EQ(resumed[0].args[0], parent.address());
    EXPECT_EQ(resumed[0].args[2], 0u);
    EXPECT_EQ(bits(object.y.get()), bits(130.0f));
    tick();
    EXPECT_EQ(bits(object.scale_x.get()), bits(1.1375f));
    EXPECT_EQ(object.state, 1) << "in contact but not at full size";
    EXPECT_EQ(mem.s16(kParentWork + 0x34), 0);
    landing = 0;
    tick();
    EXPECT_EQ(bits(object.scale_x.get()), bits(1.0f));
    EXPECT_EQ(object.state, 1) << "at full size, but not in contact";
    landing = 1;
    tick();
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(mem.s16(kParentWork + 0x34), 100);
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{238, 248}));
    EXPECT_EQ(calls_to(fn3::velm_object_set_vertical_motion).size(), 1u) << "the fall starts once";
}

TEST_F(Section37Rider, WithoutAParentItDropsNothing) {
    work.parent = -1;
    tick();
    EXPECT_EQ(work.first_call, 0);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(Section37Rider, BeatenItShrinksAwayFromPartScale07) {
    mem.set_f64(kRiderVanishLimit, 0.3);
    mem.set_f64(kRiderVanishStep, 0.2);
    mem.set_f64(kRiderVanishTarget, 2.0);
    object.scale_x = 1.0f;
    enter(10);
    tick();
    // 0.7 - 0.2, and the scale 1 + (2 - 1) x 0.3.
    const auto scaled = calls_to(fn3::velm_object_set_scale);
    ASSERT_EQ(scaled.size(), 1u);
    EXPECT_EQ(scaled[0].args[2], bits(static_cast<float>(static_cast<double>(0.7f) - 0.2)));
    EXPECT_EQ(bits(object.scale_x.get()), bits(1.3f));
    EXPECT_EQ(bits(object.scale_y.get()), bits(1.3f));
    // 0.5, then 0.3 in single precision, which lies just above the double 0.3: one more step.
    tick();
    tick();
    EXPECT_EQ(destroyed(), 0u);
    tick();
    EXPECT_EQ(destroyed(), 1u);
}

TEST_F(Section37Rider, TheAlternateBodyFollowsTheCreatureWholeUntilDetached) {
    parent.x = 1.0f;
    parent.y = 2.0f;
    parent.z = 3.0f;
    parent.rotation_y = 40.0f;
    parent.rotation_x = 50.0f;
    ChildPoolWorldTest::tick(fn37::velm_s37_alt_body_update);
    EXPECT_EQ(bits(object.x.get()), bits(1.0f));
    EXPECT_EQ(bits(object.y.get()), bits(2.0f));
    EXPECT_EQ(bits(object.z.get()), bits(3.0f));
    EXPECT_EQ(bits(object.rotation_y.get()), bits(40.0f));
    EXPECT_EQ(bits(object.rotation_x.get()), bits(50.0f));
    EXPECT_EQ(destroyed(), 0u);
    work.parent = -1;
    ChildPoolWorldTest::tick(fn37::velm_s37_alt_body_update);
    EXPECT_EQ(destroyed(), 1u);
}

}  // namespace
}  // namespace section37_test
