// Section 32's spawn routines, the routines it shares with the other overlays at its addresses, and
// the kinds the program's kind table finds in the overlay.
#include "game/section32/shared_routines.h"
#include "game/object_kinds.h"
#include "game/section32/addresses.h"
#include "section32_world.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace section32_shared_test {

using namespace section32_test;
using namespace game::section32;

class SharedRoutinesTest : public Section32World {
protected:
    SharedRoutinesTest() {
        const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
        spawn.x = -120;
        spawn.y = 35;
        spawn.z = 640;
        spawn.parameter[0] = 270;
        spawn.parameter[1] = -2;  // 0xFFFE, the parameter as the cartridge may hold it
        velm_object_work{mem, kGroupWork}.counter[kBurstGroupParameter] = 0;
    }
    std::int16_t burst_parameter() const { return velm_object_work{mem, kGroupWork}.counter[kBurstGroupParameter]; }
};

TEST(Section32Kinds, TheEnemiesAreFoundInSlotAWithTheOverlaysAddress) {
    for (const std::int16_t kind : {283, 284, 285, 286, 287, 288, 289, 293, 294, 295, 296}) {
        const auto found = game::find_object_kind(kind);
        ASSERT_TRUE(found.has_value()) << kind;
        EXPECT_EQ(found->section, 32u) << kind;
        EXPECT_EQ(found->section_rom, 0xDFC40u) << kind;
    }
    EXPECT_EQ(game::find_object_kind(287)->routines.per_frame, 0x8021E8C4u);
    EXPECT_EQ(game::find_object_kind(289)->routines.spawn, 0u);
    EXPECT_EQ(game::find_object_kind(289)->routines.contact, 0x8021F0F8u);
    EXPECT_EQ(game::find_object_kind(286)->routines.contact, 0x80221794u);
}

TEST_F(SharedRoutinesTest, EachSpawnRoutineCreatesItsKindsGroupAtTheSpawnPoint) {
    struct Case {
        std::uint32_t routine;
        std::uint32_t list;
        bool turned_axes;
        std::int16_t parameter;
    };
    const Case cases[] = {
        {0x8021D6D0, 0x80222CC0, true, 0},  {0x8021E950, 0x80222CDC, true, 0},   {0x8022021C, 0x80222D40, false, 0},
        {0x80220E80, 0x80222D64, false, 0}, {0x80221910, 0x80222DDC, false, -2}, {0x8022221C, 0x80222DF8, false, 0},
    };
    for (const Case& c : cases) {
        groups.clear();
        const std::size_t axes_before = calls_to(fn0::velm_object_set_rotation_axis_order).size();
        velm_object_work{mem, kGroupWork}.counter[kBurstGroupParameter] = 0;
        call().call_at(c.routine);
        ASSERT_EQ(groups.size(), 1u) << std::hex << c.routine;
        EXPECT_EQ(groups[0].list, c.list);
        EXPECT_EQ(groups[0].x, -120.0f);
        EXPECT_EQ(groups[0].y, 35.0f);
        EXPECT_EQ(groups[0].z, 640.0f);
        EXPECT_EQ(groups[0].yaw, 270.0f);
        const auto axes = calls_to(fn0::velm_object_set_rotation_axis_order);
        ASSERT_EQ(axes.size() - axes_before, c.turned_axes ? 1u : 0u) << std::hex << c.routine;
        if (c.turned_axes) {
            EXPECT_EQ(axes.back().args, (std::array<std::uint32_t, 4>{kGroupRecord, 2, 0, 1}));
        }
        EXPECT_EQ(burst_parameter(), c.parameter) << std::hex << c.routine;
    }
}

TEST_F(SharedRoutinesTest, AFailedCreationGivesTheNewObjectNothing) {
    pool_full = true;
    for (const std::uint32_t routine : {0x8021D6D0u, 0x8021E950u, 0x80221910u}) {
        call().call_at(routine);
    }
    EXPECT_EQ(groups.size(), 3u);
    EXPECT_TRUE(calls_to(fn0::velm_object_set_rotation_axis_order).empty());
    EXPECT_EQ(burst_parameter(), 0);
}

// What a contact code leaves: the state, the hit flash and the first-call byte, from state 1,
// flash 4 and a first call to come.
struct ContactCase {
    std::int32_t code;
    std::int32_t state;
    std::int16_t flash;
    std::uint8_t first_call;
};

class ContactRoutinesTest : public SharedRoutinesTest {
protected:
    void expect_contacts(std::initializer_list<std::uint32_t> routines, std::initializer_list<ContactCase> cases) {
        for (const std::uint32_t routine : routines) {
            for (const ContactCase& c : cases) {
                object.state = 1;
                work.first_call = 1;
                work.hit_flash = 4;
                touch(routine, c.code);
                EXPECT_EQ(object.state, c.state) << std::hex << routine << " " << c.code;
                EXPECT_EQ(work.hit_flash, c.flash) << std::hex << routine << " " << c.code;
                EXPECT_EQ(work.first_call, c.first_call) << std::hex << routine << " " << c.code;
            }
        }
    }
};

TEST_F(ContactRoutinesTest, TheStandardContactFlashesOnAHitAndDefeatsOnTheLast) {
    expect_contacts({0x8021D768u, 0x8021F0F8u, 0x8022029Cu, 0x80220F00u},
                    {{1, 1, 30, 1}, {0, 10, 0, 0}, {2, 1, 4, 1}, {3, 1, 4, 1}});
}

// Only a defeat ends a follower: a hit with hit points left does not even flash it.
TEST_F(ContactRoutinesTest, TheFollowersMessageSendsADefeatedFollowerToItsDestroyState) {
    expect_contacts({0x80221464u, 0x80221794u}, {{1, 1, 4, 1}, {0, 2, 0, 0}, {2, 1, 4, 1}, {3, 1, 4, 1}});
}

TEST_F(SharedRoutinesTest, TheEmptyRoutinesAndTheFollowersDestroyStateAnswerAtTheirAddresses) {
    object.state = 1;
    touch(0x80222AAC, 0);
    touch(0x8021F0F0, 0);
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(destroyed(), 0u);
    for (const std::uint32_t routine : {0x80221708u, 0x80221884u}) {
        work.velocity_x = 3.0f;
        work.velocity_y = -4.0f;
        work.velocity_z = 5.0f;
        call().call_at(routine);
        EXPECT_EQ(work.velocity_x, 0.0f);
        EXPECT_EQ(work.velocity_y, 0.0f);
        EXPECT_EQ(work.velocity_z, 0.0f);
    }
    EXPECT_EQ(destroyed(), 2u);
}

}  // namespace section32_shared_test
