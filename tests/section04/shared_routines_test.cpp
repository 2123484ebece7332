// The routines section 4's kinds share with the other slot-A overlays, reached at this overlay's
// addresses as the kind descriptors name them, and its group spawns.
#include "../stage_overlays/group_spawn_check.h"
#include "../stage_overlays/kind_contacts_check.h"
#include "game/section00/resource_manager.h"
#include "game/section03/object_creation.h"
#include "game/section04/addresses.h"
#include "section04_fixture.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace section04_test {
namespace {

constexpr std::uint32_t kStandard = 0x8021F1D0;
constexpr std::uint32_t kDiesOnTouch = 0x80222478;

struct ContactCase {
    std::uint32_t routine;
    std::int32_t code;
    std::int32_t state;
    std::uint8_t first_call;
    std::int16_t hit_flash;
};

class ContactRoutineTest : public Section04Test, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactRoutineTest, TakesTheCodeAsItsTableSays) {
    const ContactCase& c = GetParam();
    work.hit_flash = 7;
    mem.set_u32(game::section03::kContactCode, static_cast<std::uint32_t>(c.code));
    call().call_at(c.routine);
    EXPECT_EQ(object.state, c.state);
    EXPECT_EQ(work.first_call, c.first_call);
    EXPECT_EQ(work.hit_flash, c.hit_flash);
}

// State 1 and a hit flash of 7 before the contact; the defeat state is 10 and clears the flash.
INSTANTIATE_TEST_SUITE_P(StandardAndDiesOnTouch, ContactRoutineTest,
                         ::testing::Values(ContactCase{kStandard, 0, 10, 0, 0}, ContactCase{kStandard, 1, 1, 1, 30},
                                           ContactCase{kStandard, 2, 1, 1, 7}, ContactCase{kStandard, 3, 1, 1, 7},
                                           ContactCase{kStandard, 4, 1, 1, 7}, ContactCase{kDiesOnTouch, 0, 10, 0, 0},
                                           ContactCase{kDiesOnTouch, 1, 1, 1, 30},
                                           ContactCase{kDiesOnTouch, 2, 1, 1, 7},
                                           ContactCase{kDiesOnTouch, 3, 10, 0, 0},
                                           ContactCase{kDiesOnTouch, 4, 1, 1, 7}));

TEST_F(Section04Test, DyingShakeAlternatesTenUpAndDownAndDestroysAtTheEndOfTheEleventhTick) {
    stand_in(game::section03::fn::velm_object_destroy_with_drop);
    object.state = 10;
    work.first_call = 0;
    object.y = 250.0f;
    work.velocity_x = 1.0f;
    work.velocity_y = 2.0f;
    work.velocity_z = 3.0f;
    for (int tick = 1; tick <= 11; ++tick) {
        EXPECT_TRUE(called_addresses().empty()) << "destroyed before tick " << tick;
        call().call_at(0x80223668);
        EXPECT_EQ(object.y, tick % 2 == 1 ? 260.0f : 240.0f) << "tick " << tick;
    }
    EXPECT_EQ(work.velocity_x, 0.0f);
    EXPECT_EQ(work.velocity_y, 0.0f);
    EXPECT_EQ(work.velocity_z, 0.0f);
    ASSERT_EQ(called_addresses(), std::vector<std::uint32_t>{game::section03::fn::velm_object_destroy_with_drop});
    EXPECT_EQ(calls.calls().at(0).args[0], object.address());
}

TEST_F(Section04Test, ClearAndDestroyStopsTheObjectBeforeItsDestruction) {
    work.velocity_x = 1.0f;
    work.velocity_y = 2.0f;
    work.velocity_z = 3.0f;
    float seen_x = -1.0f;
    stand_in(game::section03::fn::velm_object_destroy_with_drop,
             [&](std::uint8_t*, guest_context*) { seen_x = work.velocity_x; });
    call().call_at(0x80222A3C);
    EXPECT_EQ(seen_x, 0.0f);
    EXPECT_EQ(work.velocity_y, 0.0f);
    EXPECT_EQ(work.velocity_z, 0.0f);
    EXPECT_EQ(called_addresses().size(), 1u);
}

using stage_overlay_test::GroupSpawnCase;

class GroupSpawnTest : public stage_overlay_test::GroupSpawnTest<Section04Test> {};

TEST_P(GroupSpawnTest, CreatesTheKindsListAtTheSpawnPoint) { expect_the_list_created_at_the_spawn_point(); }

INSTANTIATE_TEST_SUITE_P(Section4Kinds, GroupSpawnTest,
                         ::testing::Values(GroupSpawnCase{0x8021D6D0, game::section04::kKind341List, false},
                                           GroupSpawnCase{0x8021E334, game::section04::kKind342List, false},
                                           GroupSpawnCase{0x80222AC8, game::section04::kKind346List, true},
                                           GroupSpawnCase{0x802237D4, game::section04::kKind347List, false}));

TEST_F(Section04Test, TurnedAxesAreSkippedWhenNothingWasCreated) {
    stand_in(game::section03::fn::velm_object_create_group, [](std::uint8_t*, guest_context* ctx) { ctx->r[2] = 0; });
    stand_in(game::section00::fn::velm_object_set_rotation_axis_order);
    call().call_at(0x80222AC8);
    EXPECT_EQ(called_addresses(), std::vector<std::uint32_t>{game::section03::fn::velm_object_create_group});
}

TEST(Section04Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section04_definition());
}

}  // namespace
}  // namespace section04_test
