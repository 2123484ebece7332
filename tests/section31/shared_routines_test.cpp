// Section 31's spawn routines, the message routine its biters and strafer share, and the kinds
// the program's kind table finds in the overlay.
#include "game/section31/shared_routines.h"
#include "../stage_overlays/kind_contacts_check.h"
#include "game/object_kinds.h"
#include "game/section31/addresses.h"
#include "section31_world.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace section31_shared_test {

using namespace section31_test;
using namespace game::section31;

class SharedRoutinesTest : public Section31World {
protected:
    SharedRoutinesTest() {
        const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
        spawn.x = -120;
        spawn.y = 35;
        spawn.z = 640;
        spawn.parameter[0] = 270;
    }
};

TEST(Section31Kinds, TheEnemiesAreFoundInSlotAWithTheOverlaysAddress) {
    for (const std::int16_t kind : {269, 270, 271, 277, 278, 279, 280, 281, 282}) {
        const auto found = game::find_object_kind(kind);
        ASSERT_TRUE(found.has_value()) << kind;
        EXPECT_EQ(found->section, 31u) << kind;
        EXPECT_EQ(found->section_rom, game::section31::kRomAddress) << kind;
    }
    EXPECT_EQ(game::find_object_kind(279)->routines.spawn, 0u);
    EXPECT_EQ(game::find_object_kind(279)->routines.contact, 0x8021F4E4u);
}

TEST(Section31Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section31_definition());
}

TEST_F(SharedRoutinesTest, EachSpawnRoutineCreatesItsKindsGroupAtTheSpawnPoint) {
    struct Case {
        std::uint32_t routine;
        std::uint32_t list;
        // What the new object is given: calls to these, in order.
        std::vector<std::uint32_t> then;
    };
    const Case cases[] = {
        {0x8021D6D0, kKind277List, {fn0::velm_object_part_copy_model_data}},
        {0x8021E320, kKind278List, {fn0::velm_object_part_copy_model_data, fn0::velm_object_set_rotation_axis_order}},
        {0x8021F808, kKind280List, {fn0::velm_object_part_start_sprite_anim}},
        {0x8021FBF8, kKind269List, {fn3::velm_object_probe_collision}},
        {0x802203D8, kKind270List, {}},
        {0x80220C2C, kKind271List, {fn0::velm_object_set_rotation_axis_order}},
        {0x802216CC, kKind281List, {fn0::velm_object_set_rotation_axis_order}},
        {0x802224E4, kKind282List, {}},
    };
    stand_in(fn3::velm_object_probe_collision);
    const std::vector<std::uint32_t> followers{
        fn0::velm_object_part_copy_model_data, fn0::velm_object_set_rotation_axis_order,
        fn0::velm_object_part_start_sprite_anim, fn3::velm_object_probe_collision};
    for (const Case& c : cases) {
        groups.clear();
        const std::size_t before = calls.calls().size();
        call().call_at(c.routine);
        ASSERT_EQ(groups.size(), 1u) << std::hex << c.routine;
        EXPECT_EQ(groups[0].list, c.list);
        EXPECT_EQ(groups[0].x, -120.0f);
        EXPECT_EQ(groups[0].y, 35.0f);
        EXPECT_EQ(groups[0].z, 640.0f);
        EXPECT_EQ(groups[0].yaw, 270.0f);
        std::vector<std::uint32_t> then;
        const auto all = calls.calls();
        for (auto made = all.begin() + static_cast<std::ptrdiff_t>(before); made != all.end(); ++made) {
            if (std::find(followers.begin(), followers.end(), made->address) != followers.end()) {
                EXPECT_EQ(made->args[0], kCreated);
                then.push_back(made->address);
            }
        }
        EXPECT_EQ(then, c.then) << std::hex << c.routine;
    }
    const auto axes = calls_to(fn0::velm_object_set_rotation_axis_order);
    ASSERT_EQ(axes.size(), 3u);
    for (const auto& order : axes) {
        EXPECT_EQ(order.args, (std::array<std::uint32_t, 4>{kCreated, 2, 0, 1}));
    }
}

TEST_F(SharedRoutinesTest, KindTwoSixtyNineStartsHighAboveTheGround) {
    struct Case {
        std::uint32_t hit;
        float y;
    };
    for (const Case c : {Case{0, 272.5f}, Case{1, 180.0f}}) {
        stand_in(fn3::velm_object_probe_collision, [this, c](std::uint8_t* r, guest_context* g) {
            const GuestArgs args{r, g};
            mem.set_f32(args.u32(1), 12.5f);
            mem.set_f32(args.u32(2), -80.0f);
            g->r[2] = c.hit;
        });
        call().call_at(0x8021FBF8);
        const game::section00::velm_object_record created{mem, kCreated};
        EXPECT_EQ(created.y, c.y) << c.hit;
    }
}

TEST_F(SharedRoutinesTest, AFailedCreationGivesTheNewObjectNothing) {
    pool_full = true;
    for (const std::uint32_t routine : {0x8021D6D0u, 0x8021E320u, 0x8021F808u, 0x8021FBF8u, 0x80220C2Cu}) {
        call().call_at(routine);
    }
    EXPECT_EQ(groups.size(), 5u);
    EXPECT_TRUE(calls_to(fn0::velm_object_part_copy_model_data).empty());
    EXPECT_TRUE(calls_to(fn0::velm_object_set_rotation_axis_order).empty());
    EXPECT_TRUE(calls_to(fn0::velm_object_part_start_sprite_anim).empty());
}

TEST_F(SharedRoutinesTest, TheMessageDefeatsOnTheLastHitPointOrTheDefeatingContactType) {
    struct Case {
        std::int32_t code;
        std::int16_t type;
        std::int32_t state;
        std::int16_t flash;
        std::uint8_t first_call;
    };
    const Case cases[] = {
        {1, 7, 10, 0, 0}, {1, 1, 1, 30, 1}, {1, 16, 1, 30, 1}, {0, 1, 10, 0, 0}, {2, 7, 1, 4, 1}, {3, 7, 1, 4, 1},
    };
    for (const std::uint32_t routine : {0x8021D760u, 0x8021E3D0u, 0x8021F4E4u}) {
        for (const Case& c : cases) {
            object.state = 1;
            work.first_call = 1;
            work.hit_flash = 4;
            work.contact_type = c.type;
            touch(routine, c.code);
            EXPECT_EQ(object.state, c.state) << c.code << " " << c.type;
            EXPECT_EQ(work.hit_flash, c.flash) << c.code << " " << c.type;
            EXPECT_EQ(work.first_call, c.first_call) << c.code << " " << c.type;
        }
    }
}

TEST_F(SharedRoutinesTest, TheOtherKindsFlashOrAreDefeatedByTheStandardContact) {
    for (const std::uint32_t routine : {0x8021F8A0u, 0x8021FCD0u, 0x80220458u, 0x80220CC4u}) {
        object.state = 1;
        work.contact_type = 7;
        touch(routine, 1);
        EXPECT_EQ(object.state, 1) << std::hex << routine;
        EXPECT_EQ(work.hit_flash, 30) << std::hex << routine;
        touch(routine, 0);
        EXPECT_EQ(object.state, 10) << std::hex << routine;
    }
}

}  // namespace section31_shared_test
